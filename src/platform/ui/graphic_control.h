#pragma once

#include "platform/raster/bitmap24.h"
#include "platform/raster/rect.h"
#include "platform/ui/mouse.h"

namespace ui {

class Form;

enum class ControlAlign { None, Client };

// Where a graphic control paints: its parent's client pixels, the control's place in them and
// the part that needs painting now (inside Bounds).
struct ControlCanvas {
  raster::Bitmap24& Surface;
  raster::Rect Bounds;
  raster::Rect Clip;
};

// A windowless control: it has no window of its own and paints on its parent form's surface,
// after the form has painted itself. Controls paint in the order they joined the form.
class GraphicControl {
 public:
  GraphicControl();
  virtual ~GraphicControl();
  GraphicControl(const GraphicControl&) = delete;
  GraphicControl& operator=(const GraphicControl&) = delete;

  void SetParent(Form* parent);
  Form* Parent() const { return parent_; }

  // With Client the control follows its parent's client area.
  void SetAlign(ControlAlign align);
  ControlAlign Align() const { return align_; }
  // In the parent's client coordinates.
  void SetBounds(const raster::Rect& bounds);
  void SetClientSize(int width, int height);
  raster::Rect BoundsRect() const { return bounds_; }
  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  raster::Rect ClientRect() const { return {0, 0, Width(), Height()}; }

  void SetColor(raster::Color color);
  raster::Color Color() const { return color_; }
  void SetVisible(bool visible);
  bool Visible() const { return visible_; }

  // Asks the parent to repaint the whole control.
  void Invalidate();
  // Asks the parent to repaint that rectangle of its client area (no background erase: the
  // control paints every pixel itself).
  void InvalidateParentRect(const raster::Rect& area);
  // Paints whatever of the parent is invalid, now.
  void Update();

 protected:
  // True when Paint draws every pixel of the clip: the form then paints nothing beneath it.
  virtual bool Opaque() const { return false; }
  // The paint message: by default calls Paint.
  virtual void HandlePaint(ControlCanvas& canvas) { Paint(canvas); }
  // Draws the control; pixels outside canvas.Clip need not be drawn.
  virtual void Paint(ControlCanvas& canvas) = 0;
  // The size message: the control's size changed.
  virtual void HandleSize() {}
  // The mouse, passed on by the parent form in the control's client coordinates: presses and
  // moves go to the topmost visible control under the pointer, and while a button is held to
  // the control it was pressed on. A click is a left press and release on the same control
  // with the pointer still on it; a double click comes before its press.
  virtual void MouseDown(MouseButton, int /*x*/, int /*y*/) {}
  virtual void MouseMove(int /*x*/, int /*y*/) {}
  virtual void MouseUp(MouseButton, int /*x*/, int /*y*/) {}
  virtual void Click() {}
  virtual void DblClick() {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}

 private:
  friend class Form;
  void FollowParent();

  Form* parent_ = nullptr;
  ControlAlign align_ = ControlAlign::None;
  raster::Rect bounds_{0, 0, 100, 100};
  // The window colour of a default desktop.
  raster::Color color_ = 0xFFFFFF;
  bool visible_ = true;
};

}  // namespace ui
