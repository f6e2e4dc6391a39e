/*
 * Checks which control on a form receives each mouse event and in what order the calls come.
 * Synthetic X events go from a second connection to the form's window; the form passes them to a
 * RecordingControl or to the overlapping TVandriscreen, and both write to one log, which is
 * compared as a whole. Positions are sent relative to the form and logged relative to the control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/graphic_control.h"
#include "support/x_display.h"
#include "transition/vandriscreen.h"

// Xlib's macros (None, Bool) clash with names in gtest and in the control's headers, so Xlib
// comes last.
#include <X11/Xlib.h>

namespace {

using Log = std::vector<std::string>;

std::string ButtonName(ui::MouseButton b) {
  return b == ui::MouseButton::Left ? "L" : b == ui::MouseButton::Right ? "R" : "M";
}

// A control that writes down every mouse call it gets.
class RecordingControl : public ui::GraphicControl {
 public:
  // Keeps a reference to the log, which therefore has to be declared before the control and
  // outlive it.
  RecordingControl(ui::Form& form, const raster::Rect& bounds, Log& log) : log_(log) {
    SetParent(&form);
    SetBounds(bounds);
  }

 protected:
  void Paint(ui::ControlCanvas&) override {}
  void MouseDown(ui::MouseButton b, int x, int y) override { Note("down", b, x, y); }
  void MouseMove(int x, int y) override { Note("move", ui::MouseButton::Left, x, y, false); }
  void MouseUp(ui::MouseButton b, int x, int y) override { Note("up", b, x, y); }
  void Click() override { log_.push_back("A click"); }
  void DblClick() override { log_.push_back("A dblclick"); }
  void MouseEnter() override { log_.push_back("A enter"); }
  void MouseLeave() override { log_.push_back("A leave"); }

 private:
  // A move has no button, so MouseMove passes false and its button argument is ignored. A left
  // press at 20,30 is noted as "A down L 20,30".
  void Note(const char* what, ui::MouseButton b, int x, int y, bool button = true) {
    log_.push_back(std::string("A ") + what + (button ? " " + ButtonName(b) : "") + " " +
                   std::to_string(x) + "," + std::to_string(y));
  }
  Log& log_;
};

// Events sent as the server would report them, straight to the form's window.
class MouseRoutingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DisplayAvailable()) << "no display";
    sender_ = XOpenDisplay(nullptr);
    ASSERT_NE(sender_, nullptr);
  }
  void TearDown() override {
    if (sender_ != nullptr) XCloseDisplay(sender_);
  }
  void Send(Window w, int type, unsigned button, int x, int y, Time time = CurrentTime) {
    XEvent event{};
    // The mask must fit the event's type, because the server delivers a sent event to clients that
    // selected one of the events in the mask.
    long mask = 0;
    if (type == MotionNotify) {
      event.xmotion = {};
      event.xmotion.x = x;
      event.xmotion.y = y;
      event.xmotion.same_screen = True;
      mask = PointerMotionMask;
    } else if (type == LeaveNotify) {
      event.xcrossing.x = x;
      event.xcrossing.y = y;
      event.xcrossing.mode = NotifyNormal;
      event.xcrossing.detail = NotifyAncestor;
      mask = LeaveWindowMask;
    } else {
      event.xbutton.button = button;
      event.xbutton.x = x;
      event.xbutton.y = y;
      event.xbutton.time = time;
      event.xbutton.same_screen = True;
      mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
    }
    // The event structures share one union, so the type and window are written after the branches;
    // clearing xmotion above would wipe them.
    event.type = type;
    event.xany.window = w;
    XSendEvent(sender_, w, True, mask, &event);
    // Without the flush the event could stay in this connection's buffer while the test waits for
    // it.
    XFlush(sender_);
  }
  // Also true when more entries than expected have arrived; comparing the whole log is what
  // catches a surplus.
  bool Logged(const Log& log, std::size_t count) {
    return PumpUntil([&] { return log.size() >= count; });
  }
  Display* sender_ = nullptr;
};

DISPLAY_SUITE(MouseRoutingTest);

TEST_F(MouseRoutingTest, TheTopmostControlUnderThePointerTakesTheMouseAndKeepsItWhilePressed) {
  ui::Form form;
  form.SetBounds({0, 0, 200, 200});
  Log log;
  RecordingControl below(form, {0, 0, 100, 100}, log);
  TVandriscreen above(&form);
  // Turned off so that the box stays 100 x 100 at 50,50, since the expected positions are the sent
  // ones minus 50.
  above.SetAutoSize(false);
  above.SetBounds({50, 50, 150, 150});
  above.OnMouseEnter = [&](TCustomVandriscreen&) { log.push_back("V enter"); };
  above.OnMouseLeave = [&](TCustomVandriscreen&) { log.push_back("V leave"); };
  above.OnMouseMove = [&](TCustomVandriscreen&, int x, int y) {
    log.push_back("V move " + std::to_string(x) + "," + std::to_string(y));
  };
  above.OnMouseDown = [&](TCustomVandriscreen&, ui::MouseButton b, int x, int y) {
    log.push_back("V down " + ButtonName(b) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  above.OnMouseUp = [&](TCustomVandriscreen&, ui::MouseButton b, int x, int y) {
    log.push_back("V up " + ButtonName(b) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  above.OnClick = [&](TCustomVandriscreen&) { log.push_back("V click"); };
  above.OnDblClick = [&](TCustomVandriscreen&) { log.push_back("V dblclick"); };
  form.Show();
  const Window w = form.Handle();

  Send(w, MotionNotify, 0, 20, 20);
  Send(w, MotionNotify, 0, 60, 60);  // on both: the later control is on top
  Send(w, ButtonPress, Button3, 60, 60);
  // The pressed control gets the move at 10 - 50 = -40, while enter and leave still follow the
  // pointer: "V leave" and "A enter" come before "V move -40,-40".
  Send(w, MotionNotify, 0, 10, 10);  // held: the moves stay with the pressed control
  Send(w, ButtonRelease, Button3, 10, 10);
  // Presses and releases carry explicit times, so double clicks do not depend on how fast the test
  // runs. On release the click is logged before the up.
  Send(w, ButtonPress, Button1, 20, 30, 1000);
  Send(w, ButtonRelease, Button1, 20, 30, 1050);
  Send(w, ButtonPress, Button1, 70, 70, 2000);
  Send(w, ButtonRelease, Button1, 5, 5, 2050);  // released off the control: no click
  Send(w, ButtonPress, Button1, 120, 120, 3000);
  Send(w, ButtonRelease, Button1, 120, 120, 3050);
  // This press comes 300 ms after the previous one and 2,1 pixels away. The double click is logged
  // before its down, and its release adds no second click.
  Send(w, ButtonPress, Button1, 122, 121, 3300);  // within time and distance: a double click
  Send(w, ButtonRelease, Button1, 122, 121, 3350);
  // 1200 ms after the last press, so it counts as a new single click.
  Send(w, ButtonPress, Button1, 122, 121, 4500);  // too late for another
  Send(w, ButtonRelease, Button1, 122, 121, 4550);
  // Belongs to no control, so no down is logged. The log ends with a single "V leave", although
  // the pointer then leaves the window as well.
  Send(w, ButtonPress, Button2, 180, 180);  // on no control
  Send(w, LeaveNotify, 0, 250, 250);

  const Log expected = {
      "A enter",        "A move 20,20",   "A leave",        "V enter",        "V move 10,10",
      "V down R 10,10", "V leave",        "A enter",        "V move -40,-40", "V up R -40,-40",
      "A down L 20,30", "A click",        "A up L 20,30",   "A leave",        "V enter",
      "V down L 20,20", "V leave",        "A enter",        "V up L -45,-45", "A leave",
      "V enter",        "V down L 70,70", "V click",        "V up L 70,70",   "V dblclick",
      "V down L 72,71", "V up L 72,71",   "V down L 72,71", "V click",        "V up L 72,71",
      "V leave",
  };
  ASSERT_TRUE(Logged(log, expected.size()));
  PumpUntil([] { return false; }, 100);  // nothing more may come
  EXPECT_EQ(log, expected);
}

}  // namespace
