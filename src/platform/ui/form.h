#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/raster/bitmap24.h"
#include "platform/ui/message.h"
#include "platform/ui/mouse.h"

namespace ui {

struct FormNative;  // backend state
class GraphicControl;

// A window with the handlers a form of a window class library has. All painting goes through
// Surface(), a 24-bit bitmap of the client area that the backend shows on screen, so every
// target draws the same pixels.
class Form {
 public:
  Form();
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Makes the native window (hidden) and calls OnCreate. With a parent it becomes a child
  // window of that foreign window, filling its client area and following its size; the host
  // keeps the input that reaches the child.
  void Create(WindowHandle parent = 0);
  // Shows the window; OnShow runs before the first showing.
  void Show();
  void Hide();
  // Calls OnClose, hides and destroys the window; closing the main form ends the loop.
  void Close();
  bool Visible() const;
  bool Created() const;
  WindowHandle Handle() const;

  // The window's title.
  void SetCaption(const std::string& caption);
  const std::string& Caption() const;
  void SetColor(raster::Color color);
  raster::Color Color() const;
  void SetBorderless(bool borderless);
  void SetBounds(const raster::Rect& bounds);  // screen coordinates
  void Maximize();                             // covers the primary monitor
  raster::Rect BoundsRect() const;
  // (0, 0, width, height) of the part of the client area drawn: all of it, up to DrawnArea's
  // bounds.
  raster::Rect ClientRect() const;
  // The dots per inch of the monitor the window shows on: sizes in points, and layouts made
  // for a 96-dot-per-inch screen, scale by it.
  int PixelsPerInch() const;
  bool SetTopmost(bool topmost);
  void BringToFront();

  void Invalidate();
  void Invalidate(const raster::Rect& area);
  // Paints the invalid area now.
  void Update();
  // What the window shows: the client area's pixels.
  const raster::Bitmap24& Surface() const;

  FormNative* Native() const { return native_.get(); }

 protected:
  virtual void OnCreate() {}
  virtual void OnShow() {}
  virtual void OnClose() {}
  // Draws the area into the surface; the default fills it with Color().
  virtual void OnPaint(raster::Bitmap24& surface, const raster::Rect& area);

 private:
  friend struct FormNative;
  friend class GraphicControl;
  // What the backend calls: OnPaint, then the graphic controls on top.
  void PaintArea(raster::Bitmap24& surface, const raster::Rect& area);
  void LayoutControls();
  void ReleaseControls();
  // What the backend calls with the window's mouse input: passes it on to the graphic controls.
  void RouteMouse(const MouseEvent& event);
  GraphicControl* ControlAt(int x, int y) const;
  void ForgetMouseControl(GraphicControl* control);

  std::unique_ptr<FormNative> native_;
  std::vector<GraphicControl*> controls_;
  GraphicControl* hovered_ = nullptr;   // under the pointer
  GraphicControl* captured_ = nullptr;  // takes the mouse while a button is held
  GraphicControl* clicked_ = nullptr;   // took the left press a click may end
  int buttonsHeld_ = 0;
};

}  // namespace ui
