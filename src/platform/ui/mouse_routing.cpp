#include <algorithm>

#include "platform/ui/form.h"
#include "platform/ui/graphic_control.h"

namespace ui {

GraphicControl* Form::ControlAt(int x, int y) const {
  // Later controls paint over earlier ones, so the last one under the point is on top.
  const auto hit = std::find_if(controls_.rbegin(), controls_.rend(), [x, y](GraphicControl* c) {
    const raster::Rect r = c->BoundsRect();
    return c->Visible() && x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
  });
  return hit == controls_.rend() ? nullptr : *hit;
}

void Form::ForgetMouseControl(GraphicControl* control) {
  if (hovered_ == control) hovered_ = nullptr;
  if (captured_ == control) captured_ = nullptr;
  if (clicked_ == control) clicked_ = nullptr;
}

void Form::RouteMouse(const MouseEvent& event) {
  // A handler may remove controls or this form's controls' parent: every step re-reads the
  // state it needs rather than holding on to a control across calls.
  GraphicControl* under =
      event.Action == MouseAction::Leave ? nullptr : ControlAt(event.X, event.Y);
  if (under != hovered_) {
    GraphicControl* left = hovered_;
    hovered_ = under;
    if (left != nullptr) left->MouseLeave();
    if (under != nullptr && hovered_ == under) under->MouseEnter();
  }
  GraphicControl* target = captured_ != nullptr ? captured_ : under;
  if (event.Action == MouseAction::Leave || target == nullptr ||
      std::find(controls_.begin(), controls_.end(), target) == controls_.end()) {
    if (event.Action == MouseAction::Up && buttonsHeld_ > 0 && --buttonsHeld_ == 0)
      captured_ = nullptr;
    return;
  }
  const int x = event.X - target->Left(), y = event.Y - target->Top();
  switch (event.Action) {
    case MouseAction::Move:
      target->MouseMove(x, y);
      break;
    case MouseAction::DoubleClick:
    case MouseAction::Down:
      captured_ = target;
      ++buttonsHeld_;
      // A double click's release is no click.
      if (event.Action == MouseAction::Down && event.Button == MouseButton::Left) clicked_ = target;
      if (event.Action == MouseAction::DoubleClick && event.Button == MouseButton::Left)
        target->DblClick();
      if (captured_ == target) target->MouseDown(event.Button, x, y);
      break;
    case MouseAction::Up: {
      if (buttonsHeld_ > 0 && --buttonsHeld_ == 0) captured_ = nullptr;
      if (event.Button == MouseButton::Left && clicked_ == target) {
        clicked_ = nullptr;
        if (x >= 0 && y >= 0 && x < target->Width() && y < target->Height()) target->Click();
      }
      if (std::find(controls_.begin(), controls_.end(), target) != controls_.end())
        target->MouseUp(event.Button, x, y);
      break;
    }
    case MouseAction::Leave:
      break;
  }
}

}  // namespace ui
