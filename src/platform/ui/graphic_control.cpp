/*
 * Places windowless controls on a form and paints them there. SetParent enters a control in the
 * form's list, and changes to its bounds, colour or visibility mark rectangles of the form invalid
 * instead of drawing. PaintArea does the drawing later: it refits the client-aligned controls,
 * fills the background and then paints the controls in list order. The list holds plain pointers
 * and owns nothing, so a control leaves it in its destructor, and ReleaseControls cuts the link
 * from the form's side.
 */
#include "platform/ui/graphic_control.h"

#include <algorithm>

#include "platform/ui/form.h"

namespace ui {

GraphicControl::GraphicControl() = default;

GraphicControl::~GraphicControl() { SetParent(nullptr); }

void GraphicControl::SetParent(Form* parent) {
  if (parent == parent_) return;
  if (parent_ != nullptr) {
    // Must run while parent_ still names the old form, which has to repaint the area the control
    // leaves.
    Invalidate();
    std::erase(parent_->controls_, this);
    parent_->ForgetMouseControl(this);
  }
  parent_ = parent;
  if (parent_ == nullptr) return;
  parent_->controls_.push_back(this);
  FollowParent();
  Invalidate();
}

void GraphicControl::SetAlign(ControlAlign align) {
  align_ = align;
  FollowParent();
}

void GraphicControl::SetBounds(const raster::Rect& bounds) {
  // A reversed rectangle collapses to zero size: Left 50 with Right 30 becomes Right 50, so Width
  // is never negative.
  const raster::Rect normal{bounds.Left, bounds.Top, std::max(bounds.Right, bounds.Left),
                            std::max(bounds.Bottom, bounds.Top)};
  if (normal == bounds_) return;
  const bool resized = normal.Width() != Width() || normal.Height() != Height();
  // Invalidated before and after the change, so a move repaints both the place left and the place
  // taken.
  Invalidate();
  bounds_ = normal;
  Invalidate();
  if (resized) HandleSize();
}

void GraphicControl::SetClientSize(int width, int height) {
  SetBounds({Left(), Top(), Left() + width, Top() + height});
}

void GraphicControl::SetColor(raster::Color color) {
  if (color == color_) return;
  color_ = color;
  Invalidate();
}

void GraphicControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Goes to the form directly: Invalidate skips a hidden control, and the area would keep showing
  // it after hiding.
  if (parent_ != nullptr) parent_->Invalidate(bounds_);
}

void GraphicControl::Invalidate() { InvalidateParentRect(bounds_); }

void GraphicControl::InvalidateParentRect(const raster::Rect& area) {
  if (parent_ != nullptr && visible_ && !area.IsEmpty()) parent_->Invalidate(area);
}

void GraphicControl::Update() {
  if (parent_ != nullptr) parent_->Update();
}

void GraphicControl::FollowParent() {
  if (parent_ != nullptr && align_ == ControlAlign::Client) SetBounds(parent_->ClientRect());
}

void Form::LayoutControls() {
  // A copy: a control's size handler may add or remove controls.
  const std::vector<GraphicControl*> controls = controls_;
  for (GraphicControl* control : controls) {
    if (std::find(controls_.begin(), controls_.end(), control) != controls_.end()) {
      control->FollowParent();
    }
  }
}

void Form::PaintArea(raster::Bitmap24& surface, const raster::Rect& area) {
  LayoutControls();
  // A full-window show paints every frame over the whole form: filling it first costs a
  // frame-sized write for nothing.
  const bool hidden = std::any_of(controls_.begin(), controls_.end(), [&area](GraphicControl* c) {
    // Only a control that covers the whole area counts; two that cover half each still get the
    // background beneath them.
    return c->Visible() && c->Opaque() && c->BoundsRect().Intersected(area) == area;
  });
  if (!hidden) OnPaint(surface, area);
  const std::vector<GraphicControl*> controls = controls_;
  for (GraphicControl* control : controls) {
    if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) continue;
    if (!control->Visible()) continue;
    const raster::Rect clip =
        area.Intersected(control->BoundsRect()).Intersected(surface.BoundsRect());
    if (clip.IsEmpty()) continue;
    ControlCanvas canvas{surface, control->BoundsRect(), clip};
    try {
      control->HandlePaint(canvas);
    } catch (...) {
      // One failing control leaves the others painted.
    }
  }
}

void Form::ReleaseControls() {
  for (GraphicControl* control : controls_) control->parent_ = nullptr;
  controls_.clear();
  hovered_ = captured_ = clicked_ = nullptr;
  buttonsHeld_ = 0;
}

}  // namespace ui
