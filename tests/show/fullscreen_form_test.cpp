/*
 * Drives a real TFullscreenForm on a display and checks what ends the show and what the show does
 * to its surroundings. A table of settings and single messages goes through
 * ApplicationEvents1Message, and further tests cover the mouse move allowance, the cursor count
 * and the X server's own screen saver. The form takes its rules from the globals SaverSetting and
 * HostWindow, so these must be set before the step that depends on them, and the fixture puts them
 * back afterwards.
 */
#include "show/fullscreen_form.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool) clash with names inside gtest, so Xlib comes after it.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "settings/saver_setting.h"
#include "support/x_display.h"
#include "util/run_state.h"

namespace {

using ui::MessageKind;

// The constants further down fill this by position, so reordering the fields would silently change
// their meaning. Fields left out at the end take the defaults given here.
struct ExitSettings {
  bool MouseMove = false;
  bool MousePress = true;
  bool KeyboardPress = true;
  bool ShowCursor = false;
  bool OnlyEscKeyExit = false;
  bool SteeringKeys = false;
};

// Ends says whether the window is gone after the one message, Handled whether the form claimed
// that message. The two are independent: a message can be claimed without ending the show.
struct ExitCase {
  const char* Name;
  ExitSettings Settings;
  MessageKind Kind;
  int KeyCode;
  bool Ends;
  bool Handled;
  bool Hosted = false;  // inside a host window, where every exit is refused
};

// Both TEST_P and TEST_F tests use this fixture, but GetParam may be called only from TEST_P
// tests; the others have no parameter.
class FullscreenFormTest : public ::testing::TestWithParam<ExitCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DisplayAvailable()) << "no display";
    saved_ = SaverSetting;
    HostWindow = 0;
  }
  // Runs even when an ASSERT leaves a test early, so a HostWindow of 1234 can't make the next
  // test's exits fail.
  void TearDown() override {
    SaverSetting = saved_;
    HostWindow = 0;
  }

  static void Apply(const ExitSettings& s) {
    SaverSetting.MouseMove = s.MouseMove;
    SaverSetting.MousePress = s.MousePress;
    SaverSetting.KeyboardPress = s.KeyboardPress;
    SaverSetting.ShowCursor = s.ShowCursor;
    SaverSetting.OnlyEscKeyExit = s.OnlyEscKeyExit;
    SaverSetting.SteeringKeys = s.SteeringKeys;
  }

  TSaverSetting saved_;
};

DISPLAY_SUITE(FullscreenFormTest);

TEST_P(FullscreenFormTest, ExitConditions) {
  const ExitCase& c = GetParam();
  Apply(c.Settings);
  TFullscreenForm form;
  form.Create();
  form.Show();
  // Without this check, a window that never appeared would pass every row that expects the show to
  // end.
  ASSERT_TRUE(form.Visible());
  // Set only after Show, so the form starts as an ordinary show and just the decision to exit
  // meets the host.
  if (c.Hosted) HostWindow = 1234;
  ui::Message message{c.Kind, c.KeyCode, 5, 5, form.Handle()};
  bool handled = false;
  form.ApplicationEvents1Message(message, handled);
  EXPECT_EQ(!form.Visible(), c.Ends) << c.Name;
  EXPECT_EQ(handled, c.Handled) << c.Name;
  if (form.Visible()) form.Close();
}

constexpr ExitSettings Defaults{};
// All three exit conditions are on, so only OnlyEscKeyExit can explain why a click or the key 'A'
// leaves the show running.
constexpr ExitSettings EscOnly{true, true, true, false, true};
constexpr ExitSettings CursorShown{true, true, false, true, false};
// With every condition off, a key still ends the show. KeysOff differs only in MousePress, and
// there the same key is ignored.
constexpr ExitSettings Nothing{false, false, false, false, false};
constexpr ExitSettings KeysOff{false, true, false, false, false};
constexpr ExitSettings Steering{false, true, true, false, false, true};

INSTANTIATE_TEST_SUITE_P(
    Table, FullscreenFormTest,
    ::testing::Values(
        ExitCase{"key ends", Defaults, MessageKind::KeyDown, 'A', true, false},
        ExitCase{"sys key ends", Defaults, MessageKind::SysKeyDown, 18, true, false},
        ExitCase{"left click ends, handled", Defaults, MessageKind::LButtonDown, 0, true, true},
        ExitCase{"right click ends, handled", Defaults, MessageKind::RButtonDown, 0, true, true},
        ExitCase{"middle click ignored", Defaults, MessageKind::MButtonDown, 0, false, false},
        ExitCase{"move ignored by default", Defaults, MessageKind::MouseMove, 0, false, false},
        ExitCase{"saver request swallowed", Defaults, MessageKind::SysCommandScreenSave, 0, false,
                 true},
        ExitCase{"esc only: other key stays", EscOnly, MessageKind::KeyDown, 'A', false, false},
        ExitCase{"esc only: click stays", EscOnly, MessageKind::LButtonDown, 0, false, false},
        ExitCase{"esc only: escape ends", EscOnly, MessageKind::KeyDown, 27, true, false},
        ExitCase{"cursor shown: click stays", CursorShown, MessageKind::LButtonDown, 0, false,
                 false},
        ExitCase{"cursor shown: key ends", CursorShown, MessageKind::KeyDown, 'A', true, false},
        ExitCase{"no condition: key ends", Nothing, MessageKind::KeyDown, 'A', true, false},
        ExitCase{"keys off: key stays", KeysOff, MessageKind::KeyDown, 'A', false, false},
        ExitCase{"keys off: click ends", KeysOff, MessageKind::RButtonDown, 0, true, true},
        ExitCase{"steering: right stays", Steering, MessageKind::KeyDown, ui::KeyRight, false,
                 false},
        ExitCase{"steering: page up stays", Steering, MessageKind::KeyDown, ui::KeyPageUp, false,
                 false},
        ExitCase{"steering: space stays", Steering, MessageKind::KeyDown, ui::KeySpace, false,
                 false},
        ExitCase{"steering: other key ends", Steering, MessageKind::KeyDown, 'A', true, false},
        ExitCase{"steering: escape ends", Steering, MessageKind::KeyDown, 27, true, false},
        ExitCase{"steering off: right ends", Defaults, MessageKind::KeyDown, ui::KeyRight, true,
                 false},
        ExitCase{"hosted: key stays", Defaults, MessageKind::KeyDown, 'A', false, false, true},
        ExitCase{"hosted: click stays, handled", Defaults, MessageKind::LButtonDown, 0, false, true,
                 true},
        ExitCase{"hosted, esc only: escape stays", EscOnly, MessageKind::KeyDown, 27, false, false,
                 true}));

// The count is per period: 20 moves, a timer tick, then 20 more are all tolerated, and only the
// next one, the 21st since the tick, ends the show.
TEST_F(FullscreenFormTest, TwentyMovesAreToleratedTheTwentyFirstEnds) {
  SaverSetting.MouseMove = true;
  TFullscreenForm form;
  form.Create();
  form.Show();
  auto move = [&form](int times) {
    for (int i = 0; i < times; ++i) {
      ui::Message message{MessageKind::MouseMove, 0, i, i, form.Handle()};
      bool handled = false;
      form.ApplicationEvents1Message(message, handled);
    }
  };
  move(20);
  EXPECT_TRUE(form.Visible());
  form.MouseTimerTimer();  // a new period: the allowance starts again
  move(20);
  EXPECT_TRUE(form.Visible());
  move(1);
  EXPECT_FALSE(form.Visible());
}

// The count can only be learned by changing it: from 0, the first call raises it to 1 and returns
// that, 1 - 1 gives 0, and the second call undoes the change.
int CursorCount() {
  const int count = ui::ShowCursor(true) - 1;
  ui::ShowCursor(false);
  return count;
}

TEST_F(FullscreenFormTest, CoversThePrimaryMonitorAndBalancesTheCursor) {
  for (bool showCursor : {false, true}) {
    SCOPED_TRACE(showCursor ? "cursor shown" : "cursor hidden");
    SaverSetting.ShowCursor = showCursor;
    const int before = CursorCount();
    TFullscreenForm form;
    form.Create();
    form.Show();
    EXPECT_EQ(form.BoundsRect(), ui::Monitors().front());
    EXPECT_TRUE(ui::ScreenSaverRunning());
    // A show that hides the cursor lowers the count by exactly one, say from 0 to -1, and the exit
    // must add that one back.
    EXPECT_EQ(CursorCount(), showCursor ? before : before - 1);
    form.TryExit();
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(ui::ScreenSaverRunning());
    EXPECT_EQ(CursorCount(), before);
  }
}

// A refused exit (inside a host window the answer is always no) leaves the cursor as it was,
// however often it happens.
TEST_F(FullscreenFormTest, RefusedExitLeavesTheCursorCountAlone) {
  for (bool showCursor : {false, true}) {
    SCOPED_TRACE(showCursor ? "cursor shown" : "cursor hidden");
    SaverSetting.ShowCursor = showCursor;
    TFullscreenForm form;
    form.Create();
    form.Show();
    HostWindow = 1234;
    const int shown = CursorCount();
    // Stands for a partly used allowance; a refused exit must also start it afresh, or the next
    // few moves would ask to exit again.
    MouseMoveCount = 3;
    form.TryExit();
    form.TryExit();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(CursorCount(), shown);
    EXPECT_EQ(MouseMoveCount, MouseMoveAllowance);
    HostWindow = 0;
    form.Close();
  }
}

// The X server's own screen saver, seen and set from a connection of its own, as the desktop's
// settings would. Its timeout is restored when the object goes away.
class ServerSaver {
 public:
  // The old settings are fetched before they are overwritten, for the destructor. The reset
  // restarts the idle time, and XSync waits until the server has carried it all out.
  explicit ServerSaver(int timeoutSeconds) : display_(XOpenDisplay(nullptr)) {
    XGetScreenSaver(display_, &timeout_, &interval_, &blanking_, &exposures_);
    XSetScreenSaver(display_, timeoutSeconds, 0, PreferBlanking, AllowExposures);
    XResetScreenSaver(display_);
    XSync(display_, False);
  }
  // The reset comes first to switch off a saver that is on by now. XCloseDisplay sends whatever
  // requests are still queued.
  ~ServerSaver() {
    XResetScreenSaver(display_);
    XSetScreenSaver(display_, timeout_, interval_, blanking_, exposures_);
    XCloseDisplay(display_);
  }
  bool On() {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info);
    const bool on = info->state == ScreenSaverOn;
    XFree(info);
    return on;
  }
  void Reset() {
    XResetScreenSaver(display_);
    XSync(display_, False);
  }

 private:
  Display* display_;
  int timeout_ = 0, interval_ = 0, blanking_ = 0, exposures_ = 0;
};

// The server's saver would blank the show after its timeout (one second here); the show holds
// it off while it runs and gives it back when it ends. A show inside a host window is not the
// running saver and leaves the server's saver alone.
TEST_F(FullscreenFormTest, TheServersOwnSaverWaitsWhileTheShowRunsAndReturnsAfter) {
  ServerSaver server(1);
  {
    TFullscreenForm form;
    form.Create();
    form.Show();
    // Starts the idle second anew with the show already up, so the 2500 ms below span more than
    // two timeouts.
    server.Reset();
    EXPECT_FALSE(PumpUntil([&] { return server.On(); }, 2500));
    form.TryExit();
    ASSERT_FALSE(form.Visible());
  }
  EXPECT_TRUE(PumpUntil([&] { return server.On(); }, 3000));

  // The saver is on at this point; unless it is switched off, the last check would succeed at once
  // and prove nothing.
  server.Reset();
  // Set before Create and Show this time, because whether to hold off the server's saver is
  // decided as the show starts.
  HostWindow = 1234;
  TFullscreenForm hosted;
  hosted.Create();
  hosted.Show();
  EXPECT_TRUE(PumpUntil([&] { return server.On(); }, 3000));
  HostWindow = 0;
  hosted.Close();
}

}  // namespace
