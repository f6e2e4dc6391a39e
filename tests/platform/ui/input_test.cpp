#include <gtest/gtest.h>

// Xlib's macros (None, Bool) clash with names inside gtest, so Xlib comes after it.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "support/x_display.h"

namespace {

using ui::Message;
using ui::MessageKind;

// Records every message the application takes, and drops none.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DisplayAvailable()) << "no display";
    ui::Application::Instance().SetMessageHook(
        [this](Message& message, bool&) { seen_.push_back(message); });
    sender_ = XOpenDisplay(nullptr);
  }
  void TearDown() override {
    ui::Application::Instance().SetMessageHook(nullptr);
    if (sender_ != nullptr) XCloseDisplay(sender_);
  }

  // Sends an event as another client would, straight to the window.
  void SendKey(Window window, KeySym sym, unsigned state) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = sender_;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(sender_);
    event.xkey.keycode = XKeysymToKeycode(sender_, sym);
    event.xkey.state = state;
    event.xkey.same_screen = True;
    XSendEvent(sender_, window, True, KeyPressMask, &event);
    XFlush(sender_);
  }
  void SendButton(Window window, unsigned button, int x, int y) {
    XEvent event{};
    event.xbutton.type = ButtonPress;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(sender_);
    event.xbutton.button = button;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    XSendEvent(sender_, window, True, ButtonPressMask, &event);
    XFlush(sender_);
  }
  void SendMotion(Window window, int x, int y) {
    XEvent event{};
    event.xmotion.type = MotionNotify;
    event.xmotion.window = window;
    event.xmotion.root = DefaultRootWindow(sender_);
    event.xmotion.x = x;
    event.xmotion.y = y;
    event.xmotion.same_screen = True;
    XSendEvent(sender_, window, True, PointerMotionMask, &event);
    XFlush(sender_);
  }
  bool Saw(std::size_t count) {
    return PumpUntil([&] { return seen_.size() >= count; });
  }

  std::vector<Message> seen_;
  Display* sender_ = nullptr;
};

DISPLAY_SUITE(InputTest);

TEST_F(InputTest, KeysReachTheHookAsVirtualKeys) {
  ui::Form form;
  form.SetBounds({0, 0, 30, 30});
  form.Show();
  const Window w = form.Handle();
  const struct {
    KeySym sym;
    unsigned state;
    MessageKind kind;
    int key;
  } cases[] = {
      {XK_Escape, 0, MessageKind::KeyDown, 27},       {XK_a, 0, MessageKind::KeyDown, 'A'},
      {XK_a, ShiftMask, MessageKind::KeyDown, 'A'},   {XK_7, 0, MessageKind::KeyDown, '7'},
      {XK_F5, 0, MessageKind::KeyDown, 116},          {XK_Down, 0, MessageKind::KeyDown, 40},
      {XK_x, Mod1Mask, MessageKind::SysKeyDown, 'X'},
  };
  for (const auto& c : cases) SendKey(w, c.sym, c.state);
  ASSERT_TRUE(Saw(std::size(cases)));
  ASSERT_EQ(seen_.size(), std::size(cases));
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    EXPECT_EQ(seen_[i].Kind, cases[i].kind) << i;
    EXPECT_EQ(seen_[i].KeyCode, cases[i].key) << i;
    EXPECT_EQ(seen_[i].Window, w) << i;
  }
}

TEST_F(InputTest, ButtonsAndMovesReachTheHookWithTheirPosition) {
  ui::Form form;
  form.SetBounds({0, 0, 30, 30});
  form.Show();
  const Window w = form.Handle();
  SendButton(w, Button1, 1, 2);
  SendButton(w, Button3, 3, 4);
  SendButton(w, Button2, 5, 6);
  SendButton(w, Button4, 7, 8);
  SendMotion(w, 9, 10);
  ASSERT_TRUE(Saw(5));
  const MessageKind kinds[] = {MessageKind::LButtonDown, MessageKind::RButtonDown,
                               MessageKind::MButtonDown, MessageKind::Other,
                               MessageKind::MouseMove};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(seen_[i].Kind, kinds[i]) << i;
    EXPECT_EQ(seen_[i].X, static_cast<int>(2 * i + 1)) << i;
    EXPECT_EQ(seen_[i].Y, static_cast<int>(2 * i + 2)) << i;
  }
}

// Real input through the server: a full-screen saver window takes the keyboard and the
// pointer, so keys and clicks reach it even when another window takes the focus and sits
// under the pointer, and with no window manager to help.
TEST_F(InputTest, AFullScreenTopmostWindowGrabsTheKeyboardAndThePointer) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1"), 0) << "xdotool is missing";
  ui::Form form;
  form.SetBorderless(true);
  form.Maximize();
  form.SetTopmost(true);
  form.Show();
  ForeignWindow intruder(100, 100, 50, 50);
  intruder.TakeFocus();
  ASSERT_EQ(std::system("xdotool mousemove 120 120 key Escape click 3"), 0);
  bool escape = false, right = false;
  PumpUntil([&] {
    for (const Message& m : seen_) {
      escape |= m.Kind == MessageKind::KeyDown && m.KeyCode == 27 && m.Window == form.Handle();
      right |= m.Kind == MessageKind::RButtonDown && m.Window == form.Handle();
    }
    return escape && right;
  });
  EXPECT_TRUE(escape);
  EXPECT_TRUE(right);
  EXPECT_FALSE(intruder.CanGrabKeyboard());

  // Out of the topmost band (as while a password is asked for) it lets go of the input.
  form.SetTopmost(false);
  EXPECT_TRUE(intruder.CanGrabKeyboard());
  form.SetTopmost(true);
  EXPECT_FALSE(intruder.CanGrabKeyboard());
  form.Hide();
  EXPECT_TRUE(intruder.CanGrabKeyboard());
}

// A menu of another client holds the keyboard when the show starts and lets go a moment later:
// the show takes the keyboard then, so keys can end it.
TEST_F(InputTest, AKeyboardHeldByAnotherClientIsTakenOnceItIsLetGo) {
  ForeignWindow menu(0, 0, 40, 40);
  ASSERT_TRUE(menu.GrabKeyboard());
  // Only this thread uses the menu's connection until it is joined.
  std::thread letGo([&menu] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    menu.UngrabKeyboard();
  });
  ui::Form form;
  form.SetBorderless(true);
  form.Maximize();
  form.SetTopmost(true);
  form.Show();
  letGo.join();
  EXPECT_FALSE(menu.CanGrabKeyboard());
  form.Hide();
  EXPECT_TRUE(menu.CanGrabKeyboard());
}

}  // namespace
