/*
 * Runs forms and the application loop against a real X display and checks three places: the form's
 * surface, the pixels on the server and the counts of callbacks. TwoColorForm paints a picture
 * that Expected builds independently, and ScreenShows compares the latter with what is read back
 * from the window, waiting because the server works asynchronously. The application is one shared
 * instance, so a main form or a changed connection flag must not outlast its test. The death tests
 * run in a child process, where they may terminate the application or remove the display.
 */
#include "platform/ui/form.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool) clash with names inside gtest, so Xlib comes after it.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/ui/application.h"
#include "platform/ui/drawn_area.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "platform/ui/x11/ui_state.h"
#include "support/x_display.h"

namespace {

// Colours are laid out as 0x00BBGGRR, so red sits in the lowest byte.
constexpr raster::Color Red = 0x0000FF;
constexpr raster::Color Blue = 0xFF0000;
constexpr raster::Color Green = 0x00FF00;

// Left half one colour, right half another; counts its paints.
class TwoColorForm : public ui::Form {
 public:
  raster::Color Left = Red;
  raster::Color Right = Blue;
  int Paints = 0;
  int Creates = 0;
  int Shows = 0;
  int Closes = 0;
  // The invalid area passed to the latest paint, which shows how pending invalidations were
  // merged.
  raster::Rect LastArea;

 protected:
  void OnCreate() override { ++Creates; }
  void OnShow() override { ++Shows; }
  void OnClose() override { ++Closes; }
  void OnPaint(raster::Bitmap24& surface, const raster::Rect& area) override {
    ++Paints;
    LastArea = area;
    const int half = surface.Width() / 2;
    // Both fills are cut to the invalid area, so a partial paint leaves the rest of the surface as
    // it was. An odd width gives the spare column to the right half, as Expected does.
    surface.FillRect(area.Intersected({0, 0, half, surface.Height()}), Left);
    surface.FillRect(area.Intersected({half, 0, surface.Width(), surface.Height()}), Right);
  }
};

// The picture expected for a width x height window split in two colours.
std::vector<raster::Color> Expected(int width, int height, raster::Color left,
                                    raster::Color right) {
  // Colours are listed row by row from the top left, the order SurfaceColors uses too, so the two
  // vectors can be compared directly.
  std::vector<raster::Color> colors;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) colors.push_back(x < width / 2 ? left : right);
  }
  return colors;
}

std::vector<raster::Color> SurfaceColors(const raster::Bitmap24& surface) {
  std::vector<raster::Color> colors;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) colors.push_back(surface.Pixel(x, y));
  }
  return colors;
}

// Repeats the comparison while events are handled, since a paint may still be pending or on its
// way to the server. The result is false if the picture has not matched by the time the wait ends.
bool ScreenShows(ui::WindowHandle window, const std::vector<raster::Color>& expected, int width,
                 int height) {
  return PumpUntil([&] { return ReadWindowColors(window, width, height) == expected; });
}

class FormTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test here goes on without a
  // display.
  void SetUp() override { ASSERT_TRUE(DisplayAvailable()) << "no display"; }
};
DISPLAY_SUITE(FormTest);
DISPLAY_SUITE(ApplicationOnDisplayDeathTest);

TEST_F(FormTest, TheScreenShowsWhatOnPaintDrewIntoTheSurface) {
  TwoColorForm form;
  form.Create();
  // Checked before Show, so it is Create itself that must have called OnCreate.
  EXPECT_EQ(form.Creates, 1);
  form.SetBorderless(true);
  // Bounds are left, top, right and bottom, hence 30 + 24 for a width of 24. The client rectangle
  // checked below starts at 0,0 whatever the position on the screen.
  form.SetBounds({30, 40, 30 + 24, 40 + 10});
  form.Show();
  EXPECT_EQ(form.Shows, 1);
  const auto expected = Expected(24, 10, Red, Blue);
  EXPECT_TRUE(ScreenShows(form.Handle(), expected, 24, 10));
  EXPECT_EQ(SurfaceColors(form.Surface()), expected);
  EXPECT_EQ(form.ClientRect(), (raster::Rect{0, 0, 24, 10}));
}

// Where the server cannot share memory with us (a remote display) images go through the
// socket; the picture must be the same.
TEST_F(FormTest, WithoutSharedMemoryTheScreenShowsTheSamePicture) {
  // A reference into the shared connection state: writing to it changes how later images are sent,
  // for every form in the process.
  bool& shared = ui::x11::State().connection.hasShm;
  const bool saved = shared;
  shared = false;
  TwoColorForm form;
  form.SetBorderless(true);
  form.SetBounds({50, 60, 50 + 18, 60 + 7});
  form.Left = Green;
  form.Show();
  EXPECT_TRUE(ScreenShows(form.Handle(), Expected(18, 7, Green, Blue), 18, 7));
  // The checks above are EXPECT and not ASSERT, because a fatal failure would return before the
  // flag is put back and change the later tests.
  shared = saved;
}

TEST_F(FormTest, InvalidationsCoalesceAndUpdatePaintsAtOnce) {
  TwoColorForm form;
  form.SetBorderless(true);
  form.SetBounds({0, 0, 40, 20});
  form.Show();
  // The first picture must be complete before the paints are counted, or a paint still pending
  // from Show would be added to the count.
  ASSERT_TRUE(ScreenShows(form.Handle(), Expected(40, 20, Red, Blue), 40, 20));

  const int before = form.Paints;
  form.Left = Green;
  form.Invalidate({2, 3, 6, 5});
  form.Invalidate({10, 8, 12, 9});
  form.Invalidate({-5, -5, 1, 1});  // clipped to the client area
  // The three invalidations have painted nothing so far; handling the queue turns them into one
  // paint.
  ui::Application::Instance().ProcessMessages();
  EXPECT_EQ(form.Paints, before + 1);
  // The paint covers the bounding box of the three areas. The last one is cut to {0, 0, 1, 1}, and
  // together with {2, 3, 6, 5} and {10, 8, 12, 9} that gives {0, 0, 12, 9}.
  EXPECT_EQ(form.LastArea, (raster::Rect{0, 0, 12, 9}));

  form.Left = Red;
  form.Right = Green;
  form.Invalidate();
  // Update paints without the message loop, so the count must have risen when it returns.
  form.Update();
  EXPECT_EQ(form.Paints, before + 2);
  EXPECT_EQ(form.LastArea, form.ClientRect());
  EXPECT_TRUE(ScreenShows(form.Handle(), Expected(40, 20, Red, Green), 40, 20));
}

TEST_F(FormTest, ANewSizeGetsANewSurfacePaintedWhole) {
  TwoColorForm form;
  form.SetBorderless(true);
  form.SetBounds({0, 0, 10, 10});
  form.Show();
  form.SetBounds({5, 5, 5 + 30, 5 + 16});
  // No events are handled between SetBounds and these checks, so the surface has to be replaced
  // within the SetBounds call.
  EXPECT_EQ(form.Surface().Width(), 30);
  EXPECT_EQ(form.Surface().Height(), 16);
  EXPECT_TRUE(ScreenShows(form.Handle(), Expected(30, 16, Red, Blue), 30, 16));
}

// Pure arithmetic, so it uses TEST without the fixture and needs no display. A side is cut to
// 16384 and the total to the pixel bound: 30000 x 100 becomes 16384 wide and 100 * 16384 / 30000 =
// 54.6, rounded down to 54, high. The last two cases sit on either side of the pixel bound: 16384
// x 2441 is 39,993,344 pixels and stays, while one more row makes 40,009,728 and is scaled. Zero
// and negative widths give an empty width.
TEST(DrawnAreaTest, LargeClientAreasAreDrawnScaledDownInProportion) {
  const struct {
    int Width, Height, DrawnWidth, DrawnHeight;
  } cases[] = {{1920, 1080, 1920, 1080},
               {7680, 4320, 7680, 4320},
               {11520, 2160, 11520, 2160},
               {16000, 16000, 6324, 6324},
               {30000, 100, 16384, 54},
               {0, 50, 0, 50},
               {-5, 50, 0, 50},
               {16384, 2441, 16384, 2441},
               {16384, 2442, 16382, 2441}};
  for (const auto& c : cases) {
    const raster::Rect drawn = ui::DrawnArea(c.Width, c.Height);
    EXPECT_EQ(drawn, (raster::Rect{0, 0, c.DrawnWidth, c.DrawnHeight}))
        << c.Width << "x" << c.Height;
    // Multiplied as long long, so that a wrongly large result fails the check and does not
    // overflow int.
    EXPECT_LE(static_cast<long long>(drawn.Width()) * drawn.Height(), ui::kMaxDrawnPixels);
  }
}

// A screen-saver host may hand over a window of any size: the form draws a bounded part of it,
// so none of its bitmaps takes gigabytes, and follows the host back to an ordinary size.
TEST_F(FormTest, AHugeForeignWindowIsDrawnWithinTheBound) {
  ForeignWindow host(0, 0, 16000, 16000);
  TwoColorForm form;
  form.Create(host.Id());
  ASSERT_TRUE(form.Created());
  EXPECT_EQ(form.ClientRect(), (raster::Rect{0, 0, 6324, 6324}));
  EXPECT_EQ(form.Surface().Width(), 6324);
  EXPECT_EQ(form.Surface().Height(), 6324);
  form.Show();
  // Waiting for a paint is enough here; the picture itself is compared after the host has shrunk.
  EXPECT_TRUE(PumpUntil([&] { return form.Paints > 0; }));
  host.Resize(50, 20);
  EXPECT_TRUE(PumpUntil([&] { return form.ClientRect() == raster::Rect{0, 0, 50, 20}; }));
  // Read from the host's window, so it matches when the child covers the host completely.
  EXPECT_TRUE(ScreenShows(host.Id(), Expected(50, 20, Red, Blue), 50, 20));
}

TEST_F(FormTest, AChildOfAForeignWindowFillsItFollowsItsSizeAndDiesWithIt) {
  ForeignWindow host(100, 100, 36, 12);
  TwoColorForm form;
  form.Create(host.Id());
  ASSERT_TRUE(form.Created());
  EXPECT_EQ(form.ClientRect(), (raster::Rect{0, 0, 36, 12}));
  form.Show();
  EXPECT_TRUE(ScreenShows(host.Id(), Expected(36, 12, Red, Blue), 36, 12));

  host.Resize(50, 20);
  // The host is resized from outside the form, which learns of it through events, hence the wait.
  EXPECT_TRUE(PumpUntil([&] { return form.ClientRect() == raster::Rect{0, 0, 50, 20}; }));
  EXPECT_TRUE(ScreenShows(host.Id(), Expected(50, 20, Red, Blue), 50, 20));

  // The server destroys a window's children along with it. The form did not ask for this and must
  // notice from the events that its window is gone.
  host.Destroy();
  EXPECT_TRUE(PumpUntil([&] { return !form.Created(); }));
}

// Creation fails without an exception: OnCreate has run, Created is false, and Show and Close can
// still be called, with OnClose counted once.
TEST_F(FormTest, AParentThatIsNoWindowLeavesTheFormWithoutOne) {
  TwoColorForm form;
  form.Create(0x7FFFFFF0);
  EXPECT_FALSE(form.Created());
  EXPECT_EQ(form.Creates, 1);
  form.Show();
  form.Close();
  EXPECT_EQ(form.Closes, 1);
}

TEST_F(FormTest, ClosingTheMainFormEndsRunOnceAndOnlyOnce) {
  ui::Application& app = ui::Application::Instance();
  TwoColorForm form;
  form.Create();
  form.SetBounds({0, 0, 20, 20});
  app.SetMainForm(&form);
  form.Show();
  ui::Timer closer;
  // The timer closes the form from inside the loop, so Run has to return because its main form
  // closed. Without the timer nothing here would end the loop.
  closer.SetInterval(30);
  closer.OnTimer = [&] { form.Close(); };
  app.Run();
  EXPECT_FALSE(form.Created());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Closes, 1);
  // Closing a form that is already closed must not call OnClose again.
  form.Close();
  EXPECT_EQ(form.Closes, 1);
  app.Run();  // no open main form: returns at once
  app.SetMainForm(nullptr);
}

TEST_F(FormTest, TheWindowManagersCloseRequestClosesTheForm) {
  ui::Application& app = ui::Application::Instance();
  TwoColorForm form;
  form.SetBounds({0, 0, 20, 20});
  app.SetMainForm(&form);
  form.Show();
  // Sent before the loop runs: the request waits in the queue like any other event.
  const Window window = form.Handle();
  // A second connection plays the window manager, so the request comes from another client.
  Display* manager = XOpenDisplay(nullptr);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  // Atoms belong to the server, so the same name gives the same atom on both connections. The
  // request is a WM_PROTOCOLS message of format 32 whose first item is WM_DELETE_WINDOW.
  event.xclient.message_type = XInternAtom(manager, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(manager, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(manager, window, False, NoEventMask, &event);
  // Closing the connection also sends what is still buffered, so the request has reached the
  // server before Run starts.
  XCloseDisplay(manager);
  app.Run();
  EXPECT_EQ(form.Closes, 1);
  EXPECT_FALSE(form.Created());
}

// The form dies at the end of the inner block, and its destruction must clear the application's
// pointer, which would otherwise dangle.
TEST_F(FormTest, DestroyingTheMainFormForgetsIt) {
  ui::Application& app = ui::Application::Instance();
  {
    TwoColorForm form;
    app.SetMainForm(&form);
  }
  EXPECT_EQ(app.MainForm(), nullptr);
}

TEST(ApplicationOnDisplayDeathTest, TerminateFromAnotherThreadEndsRun) {
  ASSERT_TRUE(DisplayAvailable()) << "no display";
  // In this style the child starts the test binary afresh, so it does not share the parent's
  // display connection or threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 if Run returned, the application reports termination and the form still
  // has its window: Terminate ends the loop without closing the form. _Exit leaves without running
  // destructors.
  EXPECT_EXIT(
      {
        ui::Application& app = ui::Application::Instance();
        TwoColorForm form;
        form.SetBounds({0, 0, 10, 10});
        app.SetMainForm(&form);
        form.Show();
        std::thread other([&app] {
          // Gives the main thread time to enter Run, so that the loop is normally already waiting
          // when Terminate is called.
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          app.Terminate();
        });
        app.Run();
        other.join();
        std::_Exit(app.Terminated() && form.Created() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ApplicationDeathTest, WithoutADisplayFormsWorkOffScreenAndRunReturns) {
  // A fresh child process has no application left over from earlier tests, so DISPLAY can be
  // removed before the instance is first asked for in the test.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each group of checks sets its own bit, so the exit code tells which ones failed: 6, for
  // example, means 2 (window and visibility) and 4 (the picture). All bits together make 63, which
  // fits in an exit status.
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        ui::Application& app = ui::Application::Instance();
        int failures = app.Available() ? 1 : 0;
        TwoColorForm form;
        form.Create();
        form.SetBounds({0, 0, 8, 2});
        form.Show();
        failures |= form.Created() || form.Handle() != 0 || !form.Visible() ? 2 : 0;
        form.Update();
        failures |= SurfaceColors(form.Surface()) != Expected(8, 2, Red, Blue) ? 4 : 0;
        app.SetMainForm(&form);
        app.Run();
        failures |= ui::Monitors().size() != 1 || ui::ForegroundWindow() != 0 ? 8 : 0;
        failures |= ui::SetWindowTopmost(form.Handle(), true) ? 16 : 0;
        form.Close();
        failures |= form.Closes != 1 || form.Visible() ? 32 : 0;
        std::_Exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
