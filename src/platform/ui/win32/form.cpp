/*
 * Puts a portable form on a Win32 window. Create makes a top-level window, a child of a host, or a
 * popup that follows its host by a timer. Messages enter through WindowProc, which finds the
 * FormNative stored with the window, and Handle turns them into calls on the owning form. Drawing
 * goes into an off-screen surface sized from the client area, and Paint copies the invalid part to
 * the window. The form object can outlive its window, so methods look at the window handle before
 * using it.
 */
#include "platform/ui/form.h"

#include "platform/ui/application.h"
#include "platform/ui/drawn_area.h"
#include "platform/ui/screen.h"
#include "platform/ui/win32/foreign_host.h"
#include "platform/ui/win32/message_translation.h"
#include "platform/ui/win32/window_thread.h"

namespace ui {

// Window is filled in at WM_NCCREATE and cleared at WM_NCDESTROY, so a null value means there is
// no live window. Code that has run a handler or FollowHost must look at it again, because either
// may have destroyed the window.
struct FormNative {
  static constexpr char kClassName[] = "VandriForm";
  static constexpr DWORD kFramedStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  static constexpr DWORD kBorderlessStyle = WS_POPUP | WS_CLIPCHILDREN;
  static constexpr DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // Stands in for a child where a child of the host would stay unpainted: a popup owned by
  // the host's top-level window, so it stays above it, taking neither focus nor a taskbar button.
  static constexpr DWORD kOverHostStyle = WS_POPUP | WS_CLIPCHILDREN;
  static constexpr DWORD kOverHostExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  static constexpr UINT_PTR kFollowHostTimer = 1;
  static constexpr UINT kFollowHostMs = 100;

  Form* Owner = nullptr;
  HWND Window = nullptr;
  // Set by the first Create, whether or not it succeeds. Show creates a window only while this is
  // false, so it neither retries a failed creation nor brings back a closed form.
  bool CreateAttempted = false;
  // Up while OnClose runs and, in Close, until the window is gone. A Close called from the handler
  // then returns at once, and the WM_DESTROY that Close causes does not run the handler a second
  // time.
  bool Closing = false;
  bool Borderless = false;
  // The foreign window the form runs inside, and whether the form floats over it.
  HWND Host = nullptr;
  bool OverHost = false;
  // The host's client area in the form's own coordinates, as last made into the window region;
  // FollowHost replaces the region only when this changes.
  raster::Rect HostClip;
  bool TrackingLeave = false;
  raster::Color Color = 0;
  std::string Caption;
  // The bounds last asked for: on the screen for a top-level form, in the host's client area for
  // one inside a host. A move by the user is not written back here, so BoundsRect asks the window
  // instead.
  raster::Rect Bounds{0, 0, 320, 240};
  raster::Bitmap24 Surface;

  static void RegisterClassOnce() {
    static bool registered = [] {
      WNDCLASSA windowClass{};
      // The redraw styles invalidate the whole client area when its size changes, and without
      // CS_DBLCLKS the window would get no double-click messages.
      windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
      windowClass.lpfnWndProc = WindowProc;
      windowClass.hInstance = win32::Instance();
      windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
      windowClass.lpszClassName = kClassName;
      return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
  }

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages arrive before CreateWindowExA returns, so the window and its FormNative are tied
    // together here. A message that comes even earlier finds no pointer and gets the default
    // handling.
    if (message == WM_NCCREATE) {
      auto* native =
          static_cast<FormNative*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
      native->Window = window;
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native));
    }
    auto* native = reinterpret_cast<FormNative*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!native) return DefWindowProcA(window, message, wParam, lParam);
    // No exception may cross the window procedure back into the system.
    try {
      return native->Handle(message, wParam, lParam);
    } catch (...) {
      return 0;
    }
  }

  // Passes the mouse on to the form's graphic controls. The window keeps the mouse while a
  // button is held, and asks to hear when the pointer leaves it.
  void HandleMouse(UINT message, WPARAM wParam, const MouseEvent& mouse) {
    if (mouse.Action == MouseAction::Down || mouse.Action == MouseAction::DoubleClick) {
      // On a release, wParam tells which buttons are still down. With left and right held, letting
      // go of left leaves MK_RBUTTON set, so the capture lasts until right is released too.
      SetCapture(Window);
    } else if (mouse.Action == MouseAction::Up &&
               (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0) {
      ReleaseCapture();
    }
    if (message == WM_MOUSELEAVE) {
      // One request brings one WM_MOUSELEAVE, so the flag drops here and the next mouse message
      // asks again. A failed request leaves it false and is likewise repeated.
      TrackingLeave = false;
    } else if (!TrackingLeave) {
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Window, 0};
      TrackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    Owner->RouteMouse(mouse);
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Copied because WM_NCDESTROY clears the member while DefWindowProcA still needs the handle at
    // the end.
    HWND window = Window;
    if (MouseEvent mouse; win32::TranslateMouseMessage(message, lParam, mouse)) {
      HandleMouse(message, wParam, mouse);
      return 0;
    }
    switch (message) {
      case WM_ERASEBKGND:
        // Reports the background as erased: the class has no brush for it, and Paint supplies the
        // pixels.
        return 1;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_SIZE: {
        // The low word is the new client width, the high word its height. The surface has to
        // follow, since Paint cuts the area to it.
        const raster::Rect drawn = DrawnArea(LOWORD(lParam), HIWORD(lParam));
        Surface.SetSize(drawn.Width(), drawn.Height());
        return 0;
      }
      case WM_TIMER:
        if (wParam != kFollowHostTimer) break;
        FollowHost();
        return 0;
      case WM_CLOSE:
        Owner->Close();
        return 0;
      case WM_SYSCOMMAND:
        // The system sends its screen-saver request straight to the window procedure.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE &&
            win32::HookSentMessage(window, message, wParam, lParam)) {
          return 0;
        }
        break;
      case WM_DESTROY:
        // Destroyed from outside, as a preview is when its host window goes away.
        if (!Closing) {
          Closing = true;
          Owner->OnClose();
          Closing = false;
        }
        break;
      case WM_NCDESTROY:
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        Window = nullptr;
        // Losing the main form's window ends the application, whether Close destroyed it or
        // something outside did.
        if (Application::Instance().MainForm() == Owner) Application::Instance().Terminate();
        break;
      default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  void Paint() {
    PAINTSTRUCT paint;
    // BeginPaint marks the region as valid, so it runs even if nothing is left to draw; otherwise
    // WM_PAINT would keep coming.
    HDC dc = BeginPaint(Window, &paint);
    raster::Rect area{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right,
                      paint.rcPaint.bottom};
    area = area.Intersected(Surface.BoundsRect());
    if (!area.IsEmpty()) {
      Owner->PaintArea(Surface, area);
      // The rows of the area alone, as a top-down DIB starting at its first row, so no
      // convention about where a source row counts from comes into play.
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof info.bmiHeader;
      // The system works out the length of a row from this width, so it is the surface's even for
      // a narrower area. At 24 bits a width of 101 takes 303 bytes, padded to 304.
      info.bmiHeader.biWidth = Surface.Width();
      info.bmiHeader.biHeight = -area.Height();
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 24;
      info.bmiHeader.biCompression = BI_RGB;
      // For an area from row 100 to row 140 the height is -40, the pixels start at Scanline(100),
      // and 40 rows are copied. The source's left edge is still area.Left, because each row starts
      // at the surface's left edge.
      SetDIBitsToDevice(dc, area.Left, area.Top, area.Width(), area.Height(), area.Left, 0, 0,
                        area.Height(), Surface.Scanline(area.Top), &info, DIB_RGB_COLORS);
    }
    EndPaint(Window, &paint);
  }

  // False for a form floating over its host: that is a popup, even though Host is set.
  bool IsChild() const { return Window && (GetWindowLongPtrA(Window, GWL_STYLE) & WS_CHILD); }

  // Over its host, the form does what a child does by itself: it sits at Bounds in the host's
  // client area, is cut to that area, and goes when the host goes.
  void FollowHost() {
    if (!IsWindow(Host)) {
      // This runs WM_DESTROY and WM_NCDESTROY before it returns, so OnClose is called and Window
      // is null afterwards.
      DestroyWindow(Window);
      return;
    }
    const raster::Rect host = win32::HostClientOnScreen(Host);
    // With the host's client area at {500, 300, 652, 412} and Bounds {100, 50, 200, 150}, the
    // target is {600, 350, 700, 450}. The clip below becomes {-100, -50, 52, 62}, so only the left
    // 52 columns and the top 62 rows show.
    const raster::Rect target = Bounds.Translated(host.Left, host.Top);
    RECT now{};
    GetWindowRect(Window, &now);
    // Compared first, so a timer tick over a host that has not moved leaves the window alone.
    if (raster::Rect{now.left, now.top, now.right, now.bottom} != target) {
      SetWindowPos(Window, nullptr, target.Left, target.Top, target.Width(), target.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const raster::Rect clip = host.Translated(-target.Left, -target.Top);
    if (clip != HostClip) {
      HostClip = clip;
      // The system owns the region from here on.
      SetWindowRgn(Window, CreateRectRgn(clip.Left, clip.Top, clip.Right, clip.Bottom), TRUE);
    }
  }
};

Form::Form() : native_(std::make_unique<FormNative>()) { native_->Owner = this; }

Form::~Form() {
  ReleaseControls();
  Application& application = Application::Instance();
  // Otherwise the application would keep a pointer to a form that no longer exists.
  if (application.MainForm() == this) application.SetMainForm(nullptr);
  if (native_->Window) {
    // The derived form is gone already: the window must not call back into it.
    HWND window = native_->Window;
    // Without the pointer the last messages go to DefWindowProcA, so neither OnClose nor Terminate
    // runs from here.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    native_->Window = nullptr;
    DestroyWindow(window);
  }
}

// Does nothing while a window exists. Failure is not reported: the form is just left without a
// window and OnCreate is not called. Given a parent, the form fills its client area, and the
// bounds set earlier are replaced.
void Form::Create(WindowHandle parent) {
  FormNative& n = *native_;
  if (n.Window) return;
  n.CreateAttempted = true;
  FormNative::RegisterClassOnce();
  HWND parentWindow = win32::ToHwnd(parent);
  DWORD style;
  DWORD exStyle = 0;
  raster::Rect bounds = n.Bounds;
  HWND owner = nullptr;
  if (parentWindow) {
    RECT client{};
    if (!GetClientRect(parentWindow, &client)) return;
    bounds = {0, 0, client.right, client.bottom};
    n.Bounds = bounds;
    n.Host = parentWindow;
    n.OverHost = win32::ChildOfHostStaysUnpainted(parentWindow);
    if (n.OverHost) {
      style = FormNative::kOverHostStyle;
      exStyle = FormNative::kOverHostExStyle;
      owner = GetAncestor(parentWindow, GA_ROOT);
      const raster::Rect host = win32::HostClientOnScreen(parentWindow);
      bounds = bounds.Translated(host.Left, host.Top);
      // Cleared so that the popup is created with the owner found above instead of the host
      // itself.
      parentWindow = nullptr;
    } else {
      style = FormNative::kChildStyle;
    }
  } else {
    style = n.Borderless ? FormNative::kBorderlessStyle : FormNative::kFramedStyle;
    // Further forms belong to the main form, so they get no taskbar button of their own.
    Form* mainForm = Application::Instance().MainForm();
    if (mainForm && mainForm != this && mainForm->Created()) {
      owner = win32::ToHwnd(mainForm->Handle());
    }
  }
  // One parameter names the parent of a child window and the owner of any other. The result is not
  // needed, because WM_NCCREATE has stored the handle in n.Window by then.
  CreateWindowExA(exStyle, FormNative::kClassName, n.Caption.c_str(), style, bounds.Left,
                  bounds.Top, bounds.Width(), bounds.Height(), parentWindow ? parentWindow : owner,
                  nullptr, win32::Instance(), &n);
  if (!n.Window) return;
  if (n.OverHost) {
    // Sets position and clipping before the form is first shown; if the host has gone meanwhile,
    // the window is destroyed here.
    n.FollowHost();
    if (!n.Window) return;
    // No message tells this window that its host has moved, so it looks ten times a second.
    SetTimer(n.Window, FormNative::kFollowHostTimer, FormNative::kFollowHostMs, nullptr);
  }
  // Sized here as well as in WM_SIZE, so OnCreate finds a surface that fits the window.
  RECT client{};
  GetClientRect(n.Window, &client);
  const raster::Rect drawn = DrawnArea(client.right, client.bottom);
  n.Surface.SetSize(drawn.Width(), drawn.Height());
  OnCreate();
}

void Form::Show() {
  FormNative& n = *native_;
  if (!n.Window && !n.CreateAttempted) Create();
  if (!n.Window || Visible()) return;
  OnShow();
  // OnShow may have closed the form, hence the second look at the window. SW_SHOWNA shows a form
  // over its host without activating it.
  if (n.Window) ShowWindow(n.Window, n.OverHost ? SW_SHOWNA : SW_SHOW);
}

void Form::Hide() {
  if (native_->Window) ShowWindow(native_->Window, SW_HIDE);
}

void Form::Close() {
  FormNative& n = *native_;
  if (!n.Window || n.Closing) return;
  n.Closing = true;
  try {
    OnClose();
  } catch (...) {
    // The window closes whatever its handler ran into.
  }
  // The handler may already have destroyed the window.
  if (n.Window) {
    ShowWindow(n.Window, SW_HIDE);
    DestroyWindow(n.Window);
  }
  n.Closing = false;
}

bool Form::Visible() const {
  // Reads the window's own style bit, so a form inside a hidden host still counts as visible.
  return native_->Window && (GetWindowLongPtrA(native_->Window, GWL_STYLE) & WS_VISIBLE);
}

bool Form::Created() const { return native_->Window != nullptr; }

WindowHandle Form::Handle() const { return win32::ToHandle(native_->Window); }

void Form::SetColor(raster::Color color) {
  native_->Color = color;
  Invalidate();
}

raster::Color Form::Color() const { return native_->Color; }

void Form::SetCaption(const std::string& caption) {
  native_->Caption = caption;
  if (native_->Window) SetWindowTextA(native_->Window, caption.c_str());
}

const std::string& Form::Caption() const { return native_->Caption; }

void Form::SetBorderless(bool borderless) {
  FormNative& n = *native_;
  n.Borderless = borderless;
  // A form inside a host keeps its style. Without a window the choice is only stored, and Create
  // applies it.
  if (!n.Window || n.Host) return;
  LONG_PTR style = GetWindowLongPtrA(n.Window, GWL_STYLE);
  // Carried over because the new style replaces all the bits, and a shown window would otherwise
  // be marked hidden.
  LONG_PTR visible = style & WS_VISIBLE;
  style = (borderless ? FormNative::kBorderlessStyle : FormNative::kFramedStyle) | visible;
  SetWindowLongPtrA(n.Window, GWL_STYLE, style);
  // SWP_FRAMECHANGED makes the system work out the frame anew; the zeros are ignored under the
  // no-move and no-size flags.
  SetWindowPos(n.Window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetBounds(const raster::Rect& bounds) {
  FormNative& n = *native_;
  n.Bounds = bounds;
  if (!n.Window) return;
  if (n.OverHost) {
    n.FollowHost();
    return;
  }
  SetWindowPos(n.Window, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::Maximize() {
  std::vector<raster::Rect> monitors = Monitors();
  // Takes the whole first monitor, the area under the taskbar included, and does not put the
  // window into the system's maximized state.
  if (!monitors.empty()) SetBounds(monitors.front());
}

raster::Rect Form::BoundsRect() const {
  FormNative& n = *native_;
  if (!n.Window) return n.Bounds;
  RECT rect{};
  GetWindowRect(n.Window, &rect);
  if (n.OverHost) {
    const raster::Rect host = win32::HostClientOnScreen(n.Host);
    return raster::Rect{rect.left, rect.top, rect.right, rect.bottom}.Translated(-host.Left,
                                                                                 -host.Top);
  }
  // Turns screen coordinates into the parent's, which Bounds uses for a child; the rectangle is
  // passed as its two corner points.
  if (n.IsChild())
    MapWindowPoints(nullptr, GetParent(n.Window), reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

raster::Rect Form::ClientRect() const {
  FormNative& n = *native_;
  // Before there is a window the size comes from Bounds, with nothing taken off for a frame.
  if (!n.Window) return DrawnArea(n.Bounds.Width(), n.Bounds.Height());
  RECT rect{};
  GetClientRect(n.Window, &rect);
  return DrawnArea(rect.right, rect.bottom);
}

int Form::PixelsPerInch() const {
  // Looked up rather than linked: systems before Windows 10 1607 have one resolution for all.
  using DpiForWindow = UINT(WINAPI*)(HWND);
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (dpiForWindow != nullptr && native_->Window != nullptr) {
    if (const UINT dpi = dpiForWindow(native_->Window); dpi > 0) return static_cast<int>(dpi);
  }
  // Falls back to the resolution of the screen, and to 96 if that cannot be read either.
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

bool Form::SetTopmost(bool topmost) { return SetWindowTopmost(Handle(), topmost); }

void Form::BringToFront() {
  if (native_->Window) {
    SetWindowPos(native_->Window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void Form::Invalidate() {
  // Only marks the area; painting waits for the next WM_PAINT, which Update can force at once.
  if (native_->Window) InvalidateRect(native_->Window, nullptr, FALSE);
}

void Form::Invalidate(const raster::Rect& area) {
  if (!native_->Window) return;
  RECT rect{area.Left, area.Top, area.Right, area.Bottom};
  InvalidateRect(native_->Window, &rect, FALSE);
}

void Form::Update() {
  if (native_->Window) UpdateWindow(native_->Window);
}

const raster::Bitmap24& Form::Surface() const { return native_->Surface; }

void Form::OnPaint(raster::Bitmap24& surface, const raster::Rect& area) {
  surface.FillRect(area, native_->Color);
}

}  // namespace ui
