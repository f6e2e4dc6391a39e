/*
 * Tests the settings dialog from the values it shows to the values its OK button stores, with a
 * fake view in place of the toolkit. The fixture points the global settings, folders and settings
 * document into a test environment, and its helpers build a form either bare or already shown with
 * the banner work finished. Tests then click controls through the dialog or call the handlers
 * directly, and check the global settings, the document on disk, the registry or the addresses
 * opened. A table at the end describes the controls as rows of whole-number accessors, so that one
 * loop can test each of them against all the others.
 */
#include "dialogs/distribute_config_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "media/saver_paths.h"
#include "package/package.h"
#include "platform/os/files.h"
#include "platform/os/registry.h"
#include "settings/saver_setting.h"
#include "settings/user_preferences.h"
#include "support/bmp_file.h"
#include "support/crafted_jpeg.h"
#include "support/temp_env.h"
#include "util/work_folder.h"

namespace {

// Stands in for the toolkit: records what the form asks of it; Run plays the user's part.
class FakeView : public ui::DialogView {
 public:
  // Returns as soon as the scripted user is done, so Execute does not wait for input; without a
  // script it only counts the call.
  void Run(ui::Dialog& dialog) override {
    ++runs;
    if (user) user(dialog);
  }
  // Counts the request and leaves the form alone, so a test can go on reading the controls after
  // OK or Cancel.
  void Close() override { ++closes; }
  void ShowMessage(const std::string&, const std::string& text) override {
    messages.push_back(text);
  }

  // Set between MakeForm and Execute. The scripts hold the form by reference, so they may run only
  // while it lives.
  std::function<void(ui::Dialog&)> user;
  int runs = 0;
  int closes = 0;
  std::vector<std::string> messages;
};

// The form works on process-wide variables, so SetUp gives each test default settings, no package
// and its own folder paths, and TearDown clears them again for whatever test runs next.
class ConfigFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaverSetting = TSaverSetting{};
    // Without a package the readme is read from BuilderFolder and OK leaves the registry alone;
    // tests of the other path set this to true themselves.
    PackagePresent = false;
    // The closing slash matters because the tests append file names directly to both folder
    // strings.
    BuilderFolder = env_.Path("builder/");
    WorkFolder = env_.Path("work/");
    ASSERT_TRUE(os::ForceDirectories(BuilderFolder));
    ASSERT_TRUE(os::ForceDirectories(WorkFolder));
    // Tests that need stored content load text into this object, or write the file and create the
    // object anew.
    SettingsIni = std::make_unique<TIniFile>(DocumentPath());
    CaptionNames.clear();
  }
  void TearDown() override {
    SaverSetting = TSaverSetting{};
    // Released here because the fixture's members, env_ among them, are destroyed only after
    // TearDown.
    SettingsIni.reset();
    PackagePresent = false;
    BuilderFolder.clear();
    WorkFolder.clear();
    CaptionNames.clear();
  }

  std::string DocumentPath() const { return env_.Path("Sunset.002"); }

  // A form with a fake view; the addresses it opens are collected in opened_.
  std::unique_ptr<TDistributeConfigForm> MakeForm() {
    auto view = std::make_unique<FakeView>();
    // The raw pointer is taken before the view moves into the form. It is good only while that
    // form lives, and the next MakeForm replaces it.
    view_ = view.get();
    return std::make_unique<TDistributeConfigForm>(std::move(view), [this](const std::string& a) {
      // Records the address and reports success, so a click on a link never starts a browser or
      // mail program.
      opened_.push_back(a);
      return true;
    });
  }
  // A form after FormShow, and after its banner was decoded and taken by the dialog's polls.
  std::unique_ptr<TDistributeConfigForm> Shown() {
    auto form = MakeForm();
    form->FormShow();
    // Waits at most 2000 times 10 ms, about 20 seconds. A poll that answers true is followed by
    // the next check at once, without a pause.
    for (int wait = 0; wait < 2000 && form->BannerLoading(); ++wait) {
      if (!form->Form().OnPoll()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A banner still loading fails the test here, yet the form is returned so that the caller has
    // something to work on.
    EXPECT_FALSE(form->BannerLoading());
    return form;
  }

  TempEnv env_;
  FakeView* view_ = nullptr;
  // Belongs to the fixture and not to a form, so addresses add up over several forms until a test
  // clears the list.
  std::vector<std::string> opened_;
};

// Works on a form before FormShow, so it checks what construction alone produces, independent of
// stored settings. Bounds whose second pair repeats the first, such as {8, 20, 8, 20}, give a
// position without a size.
TEST_F(ConfigFormTest, EveryControlSitsAtItsPlaceWithItsText) {
  auto form = MakeForm();
  const ui::Dialog& dialog = form->Form();
  EXPECT_EQ(dialog.Caption, "Image Saver Setting");
  EXPECT_EQ(dialog.ClientWidth, 503);
  EXPECT_EQ(dialog.ClientHeight, 350);
  EXPECT_EQ(dialog.ActiveControl, form->Button1);

  const struct {
    const char* name;
    const char* parent;
    raster::Rect bounds;
    const char* text;
  } table[] = {
      {"Shape1", "", {18, 14, 486, 74}, ""},
      {"BannerImage", "", {18, 14, 486, 74}, ""},
      {"title_label", "", {28, 24, 256, 50}, ""},
      {"PageControl1", "", {17, 85, 485, 305}, ""},
      {"FlatGroupBox1", "Panel1", {20, 11, 181, 94}, "Image Size"},
      {"OptimizationRadio", "FlatGroupBox1", {8, 20, 8, 20}, "Optimization"},
      {"OriginalRadio", "FlatGroupBox1", {8, 39, 8, 39}, "Original Size"},
      {"StretchRadio", "FlatGroupBox1", {8, 58, 8, 58}, "Stretch to Screen"},
      {"FlatGroupBox2", "Panel1", {20, 102, 181, 180}, "Image Sequence"},
      {"NormalizeRadio", "FlatGroupBox2", {8, 19, 8, 19}, "In Order"},
      {"RandomizeRadio", "FlatGroupBox2", {8, 36, 8, 36}, "Shuffle"},
      {"IntelliRadio", "FlatGroupBox2", {8, 53, 8, 53}, "Intelligent Random"},
      {"FlatGroupBox5", "Panel1", {204, 11, 441, 114}, "Transition Setting"},
      {"Label5", "FlatGroupBox5", {22, 23, 22, 23}, "Background Color: "},
      {"BackcolorCb", "FlatGroupBox5", {128, 19, 205, 41}, ""},
      {"Label6", "FlatGroupBox5", {22, 51, 22, 51}, "Redraw interval (sec):"},
      {"IntervalEdit", "FlatGroupBox5", {140, 47, 205, 67}, ""},
      {"Label7", "FlatGroupBox5", {22, 76, 22, 76}, "Transition Speed:"},
      {"SpeedEdit", "FlatGroupBox5", {140, 73, 205, 93}, ""},
      {"PlayMusicCheck", "Panel1", {216, 126, 216, 126}, "Play background music"},
      {"CaptionCheck", "Panel1", {216, 146, 216, 146}, "Show Image Caption"},
      {"FlatGroupBox6", "Panel4", {20, 11, 275, 107}, "Saver Exit Conditions"},
      {"MouseMoveCheck", "FlatGroupBox6", {20, 21, 20, 21}, "Mouse Move Event"},
      {"MousePressCheck", "FlatGroupBox6", {20, 45, 20, 45}, "Mouse Button Press"},
      {"KeyboardCheck", "FlatGroupBox6", {20, 69, 20, 69}, "Keyboard Button Press"},
      {"ShowCursorCheck", "Panel4", {32, 123, 32, 123}, "Show mouse cursor && Ignore mouse events"},
      {"EscKeyCheck", "Panel4", {32, 148, 32, 148}, "Exit only when press ESC key "},
      {"_BtnOK", "", {319, 315, 392, 340}, "&OK"},
      {"Button1", "", {401, 315, 474, 340}, "&Cancel"},
      {"_TextVandri", "", {30, 322, 30, 322}, "- Powered by"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    const ui::DialogControl* control = dialog.Find(row.name);
    // Must be an ASSERT, since the next lines dereference the pointer; a missing control ends the
    // test with the row's name in the trace.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Bounds, row.bounds);
    EXPECT_EQ(control->Text, row.text);
    // A control placed directly on the dialog has no parent, which the table writes as an empty
    // name.
    EXPECT_EQ(control->Parent ? control->Parent->Name : "", row.parent);
  }

  std::vector<std::string> pages;
  // Comparing the collected titles as one list checks the number and order of the pages along with
  // their texts.
  for (const ui::DialogControl* page : dialog.PagesOf(*form->PageControl1)) {
    pages.push_back(page->Text);
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"Options", "Exit Conditions", "Readme"}));
  // The memo lies two levels below its page, inside a container of its own.
  EXPECT_EQ(form->memo1->Parent->Parent, form->TabSheet2);
  // These limits are what later brings stored values into range: an interval of 0 shows as 1, a
  // speed of 9 as 5.
  EXPECT_EQ(form->IntervalEdit->MinValue, 1);
  EXPECT_EQ(form->IntervalEdit->MaxValue, 1000);
  EXPECT_EQ(form->SpeedEdit->MinValue, 1);
  EXPECT_EQ(form->SpeedEdit->MaxValue, 5);
  EXPECT_EQ(form->Shape1->PenColor, 8421440u);
  EXPECT_EQ(form->title_label->Font.Name, "Comic Sans MS");
  EXPECT_EQ(form->title_label->Font.Height, 19);
  EXPECT_EQ(form->WebsiteLabel->Font.Color, 16725815u);
  EXPECT_EQ(form->WebsiteLabel->Font.Height, 12);
  EXPECT_EQ(form->IntelliRadio->Hint, "Show all images in random order");
  EXPECT_EQ(form->_TextWebsite->Hint, form->_TextWebsite->Text);
  // No picture has been loaded at this point, so the banner has to start hidden.
  EXPECT_FALSE(form->BannerImage->Visible);
}

// Each case sets a few settings, shows the form, and checks the controls and what OK stores.
TEST_F(ConfigFormTest, ControlsShowTheSettingsAndOkStoresThem) {
  // The three functions run in this order: settings changes a default TSaverSetting, shown looks
  // at the form opened on it, and stored looks at the global settings after OK. No control is
  // touched in between, so a difference between first and last comes from the form itself.
  struct Case {
    const char* name;
    std::function<void(TSaverSetting&)> settings;
    std::function<void(const TDistributeConfigForm&)> shown;
    std::function<void(const TSaverSetting&)> stored;
  };
  const Case cases[] = {
      {"an empty music list disables the music box and stores no music",
       [](TSaverSetting& s) { s.PlayMusic = true; },
       [](const TDistributeConfigForm& f) {
         // PlayMusic was set to true, but with no music the box is forced off, and OK then stores
         // the unchecked box as false.
         EXPECT_FALSE(f.PlayMusicCheck->Enabled);
         EXPECT_FALSE(f.PlayMusicCheck->Checked);
       },
       [](const TSaverSetting& s) { EXPECT_FALSE(s.PlayMusic); }},
      {"a music list lets the box show PlayMusic",
       [](TSaverSetting& s) {
         s.MusicList = {"song.mp3"};
         s.PlayMusic = true;
       },
       [](const TDistributeConfigForm& f) {
         EXPECT_TRUE(f.PlayMusicCheck->Enabled);
         EXPECT_TRUE(f.PlayMusicCheck->Checked);
       },
       [](const TSaverSetting& s) { EXPECT_TRUE(s.PlayMusic); }},
      {"no caption place and no captions: the caption box is off and captions stay hidden",
       [](TSaverSetting& s) { s.ForceHide = false; },
       [](const TDistributeConfigForm& f) {
         EXPECT_FALSE(f.CaptionCheck->Enabled);
         EXPECT_FALSE(f.CaptionCheck->Checked);
       },
       [](const TSaverSetting& s) {
         // The unchecked box is stored as hidden captions, so ForceHide goes from false to true
         // although the user changed nothing.
         EXPECT_TRUE(s.ForceHide);
         EXPECT_EQ(s.Position, 0);
       }},
      {"a caption place enables the box",
       [](TSaverSetting& s) {
         s.Position = 2;
         s.ForceHide = false;
       },
       [](const TDistributeConfigForm& f) {
         EXPECT_TRUE(f.CaptionCheck->Enabled);
         // The box shows the opposite of ForceHide: false in the setting is a checked box.
         EXPECT_TRUE(f.CaptionCheck->Checked);
       },
       [](const TSaverSetting& s) {
         EXPECT_FALSE(s.ForceHide);
         EXPECT_EQ(s.Position, 2);
       }},
      {"the three size buttons", [](TSaverSetting& s) { s.ImageSize = 1; },
       [](const TDistributeConfigForm& f) {
         EXPECT_FALSE(f.OptimizationRadio->Checked);
         EXPECT_TRUE(f.OriginalRadio->Checked);
         EXPECT_FALSE(f.StretchRadio->Checked);
       },
       [](const TSaverSetting& s) { EXPECT_EQ(s.ImageSize, 1); }},
      {"a size of 3 checks no button and is kept", [](TSaverSetting& s) { s.ImageSize = 3; },
       [](const TDistributeConfigForm& f) {
         // The buttons stand for 0, 1 and 2. With 3 none is checked, and OK then leaves the stored
         // number as it is.
         EXPECT_FALSE(f.OptimizationRadio->Checked);
         EXPECT_FALSE(f.OriginalRadio->Checked);
         EXPECT_FALSE(f.StretchRadio->Checked);
       },
       [](const TSaverSetting& s) { EXPECT_EQ(s.ImageSize, 3); }},
      {"sequence 0 is In Order", [](TSaverSetting& s) { s.ImageSequence = 0; },
       [](const TDistributeConfigForm& f) {
         EXPECT_TRUE(f.NormalizeRadio->Checked);
         EXPECT_FALSE(f.RandomizeRadio->Checked);
         EXPECT_FALSE(f.IntelliRadio->Checked);
       },
       [](const TSaverSetting& s) { EXPECT_EQ(s.ImageSequence, 0); }},
      {"an unknown sequence checks nothing and is stored as Intelligent Random",
       [](TSaverSetting& s) { s.ImageSequence = 7; },
       [](const TDistributeConfigForm& f) {
         // Here an unchecked group is not left alone as the image size is: 7 checks no button, and
         // OK stores 2.
         EXPECT_FALSE(f.NormalizeRadio->Checked);
         EXPECT_FALSE(f.RandomizeRadio->Checked);
         EXPECT_FALSE(f.IntelliRadio->Checked);
       },
       [](const TSaverSetting& s) { EXPECT_EQ(s.ImageSequence, 2); }},
      {"colour, interval and speed; an interval out of range is brought into it",
       [](TSaverSetting& s) {
         s.BackgroundColor = 0x123456;
         s.ImageInterval = 0;
         s.EffectSpeed2 = 9;
       },
       [](const TDistributeConfigForm& f) {
         EXPECT_EQ(f.BackcolorCb->Value, 0x123456);
         // The edits hold values already limited, 0 raised to 1 and 9 lowered to 5, and OK stores
         // those instead of the originals.
         EXPECT_EQ(f.IntervalEdit->Value, 1);
         EXPECT_EQ(f.SpeedEdit->Value, 5);
       },
       [](const TSaverSetting& s) {
         EXPECT_EQ(s.BackgroundColor, 0x123456u);
         EXPECT_EQ(s.ImageInterval, 1);
         EXPECT_EQ(s.EffectSpeed2, 5);
       }},
      {"the cursor box disables the three exit events, which keep their states",
       [](TSaverSetting& s) {
         s.ShowCursor = true;
         s.MouseMove = true;
         s.MousePress = false;
         s.KeyboardPress = true;
       },
       [](const TDistributeConfigForm& f) {
         // Disabled does not mean cleared: the boxes go on showing their settings, and OK stores
         // the same states, so they are still there when the cursor box is switched off later.
         for (const ui::DialogControl* c : {f.MouseMoveCheck, f.MousePressCheck, f.KeyboardCheck}) {
           EXPECT_FALSE(c->Enabled) << c->Name;
         }
         EXPECT_TRUE(f.MouseMoveCheck->Checked);
         EXPECT_FALSE(f.MousePressCheck->Checked);
         EXPECT_TRUE(f.KeyboardCheck->Checked);
       },
       [](const TSaverSetting& s) {
         EXPECT_TRUE(s.ShowCursor);
         EXPECT_TRUE(s.MouseMove);
         EXPECT_FALSE(s.MousePress);
         EXPECT_TRUE(s.KeyboardPress);
       }},
      {"the Escape box disables the three exit events too",
       [](TSaverSetting& s) { s.OnlyEscKeyExit = true; },
       [](const TDistributeConfigForm& f) {
         for (const ui::DialogControl* c : {f.MouseMoveCheck, f.MousePressCheck, f.KeyboardCheck}) {
           EXPECT_FALSE(c->Enabled) << c->Name;
         }
       },
       [](const TSaverSetting& s) {
         EXPECT_TRUE(s.OnlyEscKeyExit);
         // The case never sets MousePress, so this is its default value passing through a disabled
         // box unchanged.
         EXPECT_TRUE(s.MousePress);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // OK writes into this global, so without the reset one case would start from the values stored
    // by the case before it.
    SaverSetting = TSaverSetting{};
    c.settings(SaverSetting);
    auto form = Shown();
    c.shown(*form);
    form->_BtnOKClick();
    c.stored(SaverSetting);
    // Each Shown call brings a new view with its counters at zero, so one close is expected per
    // case and not a running total.
    EXPECT_EQ(view_->closes, 1);
  }
}

TEST_F(ConfigFormTest, CaptionKeysEnableTheCaptionBoxAndGiveCaptionsTheDefaultPlace) {
  // Only the document in memory gets the captions; nothing needs to be on disk for the form to see
  // them.
  SettingsIni->LoadFromText("[captions]\r\nsunset.jpg=Evening\r\nbeach.jpg=Noon\r\n");
  SaverSetting.ForceHide = false;
  auto form = Shown();
  EXPECT_TRUE(form->CaptionCheck->Enabled);
  EXPECT_TRUE(form->CaptionCheck->Checked);
  // Showing the form is enough to move Position from its default 0 to 4; OK has not been pressed
  // yet.
  EXPECT_EQ(SaverSetting.Position, 4);
  // The caption keys are expected in the order of the document, not sorted.
  EXPECT_EQ(CaptionNames, (TStringList{"sunset.jpg", "beach.jpg"}));
  form->_BtnOKClick();
  // A new TIniFile reads the file itself, which proves that OK saved the place and did not merely
  // change the object in memory.
  EXPECT_EQ(TIniFile(DocumentPath()).ReadInteger("Caption", "Position", 0), 4);
}

TEST_F(ConfigFormTest, ExitBoxesEnableTheThreeEventsAsTheyAreClicked) {
  auto form = Shown();
  ui::Dialog& dialog = form->Form();
  // If the boxes were disabled from the start, the checks below would pass without proving
  // anything.
  ASSERT_TRUE(form->MouseMoveCheck->Enabled);
  dialog.Click(*form->EscKeyCheck);
  EXPECT_FALSE(form->KeyboardCheck->Enabled);
  // Both boxes are on for a moment, then Escape goes off again. The events must stay disabled
  // because the cursor box alone is enough to hold them; they return only when both are off.
  dialog.Click(*form->ShowCursorCheck);
  dialog.Click(*form->EscKeyCheck);
  EXPECT_FALSE(form->KeyboardCheck->Enabled);
  dialog.Click(*form->ShowCursorCheck);
  EXPECT_TRUE(form->MouseMoveCheck->Enabled);
  EXPECT_TRUE(form->MousePressCheck->Enabled);
  EXPECT_TRUE(form->KeyboardCheck->Enabled);
}

TEST_F(ConfigFormTest, TheHeaderShowsTitleAuthorAndLinks) {
  // After the 7 characters of the scheme come 120 letters, so the 100 characters shown are all "w"
  // and the domain ending is cut off, while the hint keeps the whole address.
  const std::string longAddress = "http://" + std::string(120, 'w') + ".example.com";
  struct Case {
    const char* name;
    std::string website, email;
    // shown is the text of the website line; hint is the full address, which is also what a click
    // on the line opens.
    std::string shown, hint;
    // 36 leaves room for the website line below the author; 51 is used when there is neither an
    // address nor an e-mail.
    int authorTop;
    bool authorIsLink;
  } cases[] = {
      {"an http address loses its scheme on screen only", "HTTP://www.example.com/a", "",
       "www.example.com/a", "HTTP://www.example.com/a", 36, false},
      {"at most 100 characters follow the scheme", longAddress, "", longAddress.substr(7, 100),
       longAddress, 36, false},
      {"another scheme is shown whole", "https://example.com", "", "https://example.com",
       "https://example.com", 36, false},
      {"only an e-mail address: the website line mails", "", "ann@example.com", "ann@example.com",
       "mailto:ann@example.com", 36, false},
      {"both: the author mails", "http://example.com", "ann@example.com", "example.com",
       "http://example.com", 36, true},
      {"neither: the author moves down", "", "", "", "", 51, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaverSetting = TSaverSetting{};
    SaverSetting.ScrName = "Evening Harbour";
    SaverSetting.Author = "Ann";
    SaverSetting.Website = c.website;
    SaverSetting.ScrEmail = c.email;
    // The list outlives the form of the previous case, so its clicks would otherwise be counted
    // again.
    opened_.clear();
    auto form = Shown();
    EXPECT_EQ(form->title_label->Text, "Evening Harbour");
    EXPECT_EQ(form->AuthorLabel->Text, "Ann");
    EXPECT_EQ(form->WebsiteLabel->Text, c.shown);
    EXPECT_EQ(form->WebsiteLabel->Hint, c.hint);
    EXPECT_EQ(form->AuthorLabel->Bounds.Top, c.authorTop);
    // The right edge stays at 476 for short and long texts alike, which together with the right
    // alignment keeps both lines flush.
    EXPECT_EQ(form->WebsiteLabel->Bounds.Right, 476);
    EXPECT_EQ(form->AuthorLabel->Bounds.Right, 476);
    EXPECT_EQ(form->AuthorLabel->Align, ui::TextAlign::Right);

    // The website is clicked first, so its address must come first in opened_. The author is
    // clicked in every case, to show that it opens nothing when it is not a link.
    form->Form().Click(*form->WebsiteLabel);
    form->Form().Click(*form->AuthorLabel);
    // With neither address the hint is empty, and the expected list holds one empty string: the
    // click still reaches the opener.
    std::vector<std::string> expected = {c.hint};
    if (c.authorIsLink) {
      expected.push_back("mailto:" + c.email);
      // An author that works as a link takes over the look of the website line, its font as well
      // as the hand pointer.
      EXPECT_EQ(form->AuthorLabel->Font, form->WebsiteLabel->Font);
      EXPECT_EQ(form->AuthorLabel->Cursor, ui::PointerShape::Hand);
    } else {
      EXPECT_EQ(form->AuthorLabel->Cursor, ui::PointerShape::Default);
    }
    EXPECT_EQ(opened_, expected);
  }
}

TEST_F(ConfigFormTest, TheBuilderLineOpensItsAddressUnlessHidden) {
  auto form = Shown();
  EXPECT_TRUE(form->_TextWebsite->Visible);
  EXPECT_TRUE(form->_TextVandri->Visible);
  form->Form().Click(*form->_TextWebsite);
  EXPECT_EQ(opened_, (std::vector<std::string>{BuilderAddress}));

  // Pointers to members let one loop try both flags. The settings are reset each time, so either
  // flag on its own must hide the two texts.
  for (auto hide : {&TSaverSetting::HideVandriText, &TSaverSetting::resell}) {
    SaverSetting = TSaverSetting{};
    SaverSetting.*hide = true;
    form = Shown();
    EXPECT_FALSE(form->_TextWebsite->Visible);
    EXPECT_FALSE(form->_TextVandri->Visible);
  }
}

TEST_F(ConfigFormTest, TheBannerReplacesTheHeaderWhenItLoads) {
  ASSERT_TRUE(WriteSolidBmp(BuilderFolder + "banner.bmp", 30, 6, 0x00FF00));
  // The file has the two signature bytes of a BMP but no valid header behind them, so it exists
  // and still cannot be decoded.
  ASSERT_TRUE(os::WriteFileBytes(BuilderFolder + "broken.bmp", "BM not a picture"));
  struct Case {
    const char* name;
    const char* image;
    bool useBanner, hideTitle;
    // visible needs a banner that is asked for and loads; onTop needs hideTitle as well. The
    // broken banner has hideTitle set and still expects false for both, so the title is not
    // covered by a picture that never came.
    bool visible, onTop;
  } cases[] = {
      {"a banner under the title", "banner.bmp", true, false, true, false},
      {"a banner over the title", "banner.bmp", true, true, true, true},
      {"a banner not asked for", "banner.bmp", false, true, false, false},
      {"a missing banner", "absent.bmp", true, false, false, false},
      {"a banner that does not load", "broken.bmp", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaverSetting = TSaverSetting{};
    SaverSetting.Build_BannerImage = c.image;
    SaverSetting.Build_UseBanner = c.useBanner;
    SaverSetting.Build_HideTitle = c.hideTitle;
    SaverSetting.Build_BannerTips = "Visit us";
    SaverSetting.Build_BannerURL = "www.example.com";
    auto form = Shown();
    EXPECT_EQ(form->BannerImage->Visible, c.visible);
    EXPECT_EQ(form->BannerImage->OnTop, c.onTop);
    // Only a visible banner has a picture to look at; in the other cases the pointer may be null.
    if (c.visible) {
      ASSERT_NE(form->BannerImage->Picture, nullptr);
      EXPECT_EQ(form->BannerImage->Picture->Width(), 30);
      // One pixel inside the 30 wide picture is enough, as the whole bitmap has a single colour.
      EXPECT_EQ(form->BannerImage->Picture->Pixel(4, 3), 0x00FF00u);
      EXPECT_EQ(form->BannerImage->Hint, "Visit us");
      EXPECT_EQ(form->BannerImage->Cursor, ui::PointerShape::Hand);
    }
  }
}

// A crafted banner within every bound that still takes seconds to decode: the dialog is there at
// once, with its header, and goes without waiting for the banner.
TEST_F(ConfigFormTest, TheDialogShowsWhileItsBannerIsStillDecoding) {
  ASSERT_TRUE(os::WriteFileBytes(BuilderFolder + "slow.jpg", crafted::SlowJpeg()));
  SaverSetting = TSaverSetting{};
  SaverSetting.Build_BannerImage = "slow.jpg";
  SaverSetting.Build_UseBanner = true;
  // Shown would wait for the banner to finish, which is the very thing to avoid here, so the form
  // is made and shown by hand.
  auto form = MakeForm();
  form->FormShow();
  EXPECT_TRUE(form->BannerLoading());
  // False means that the poll had no finished picture to take over.
  EXPECT_FALSE(form->Form().OnPoll());
  EXPECT_FALSE(form->BannerImage->Visible);
  // Destroys the form in the middle of the decoding. The check behind it expects a worker still
  // running, which shows that the destructor did not wait for it.
  form.reset();
  EXPECT_GT(PictureWorkersRunning(), 0);
  // Allows up to 6000 times 10 ms, about a minute, so that the worker ends before the test does
  // and cannot disturb the tests that follow.
  for (int wait = 0; wait < 6000 && PictureWorkersRunning() > 0; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(PictureWorkersRunning(), 0);
}

TEST_F(ConfigFormTest, ABannerAddressWithoutSchemeOpensAsHttp) {
  const struct {
    const char* url;
    std::vector<std::string> opened;
  } cases[] = {
      {"www.example.com/offer", {"http://www.example.com/offer"}},
      {"https://example.com", {"https://example.com"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    SaverSetting.Build_BannerURL = c.url;
    opened_.clear();
    // Calls the handler on a form that was never shown and is gone at the end of the statement;
    // the address survives because it is kept in the fixture.
    MakeForm()->BannerImageClick();
    EXPECT_EQ(opened_, c.opened);
  }
}

TEST_F(ConfigFormTest, TheReadmeComesFromTheBuilderFolderOrThePackage) {
  auto form = Shown();
  // Neither folder has a readme yet, which gives an empty memo and no error.
  EXPECT_EQ(form->memo1->Text, "");

  ASSERT_TRUE(os::WriteFileBytes(BuilderFolder + "readme.txt", "Plain saver\r\nline two"));
  form = Shown();
  EXPECT_EQ(form->memo1->Text, "Plain saver\r\nline two");
  // The plain text is shown in the dialog's own font.
  EXPECT_EQ(form->memo1->Font, form->Form().Font);

  // The package switches the source to WorkFolder. The builder's readme is still on disk, so the
  // empty memo shows that it is not used as a fallback.
  PackagePresent = true;
  form = Shown();
  EXPECT_EQ(form->memo1->Text, "");
  ASSERT_TRUE(os::WriteFileBytes(WorkFolder + "readme.txt", "From the package"));
  form = Shown();
  EXPECT_EQ(form->memo1->Text, "From the package");
}

TEST_F(ConfigFormTest, NoUserSettingLeavesOnlyTheReadme) {
  SaverSetting.NoUserSetting = true;
  auto form = Shown();
  EXPECT_FALSE(form->TabSheet1->Visible);
  EXPECT_FALSE(form->TabSheet4->Visible);
  // With no readme text this page is hidden as well, yet it is still expected to be the active
  // one, so the dialog does not fall back to a settings page.
  EXPECT_FALSE(form->TabSheet2->Visible);
  EXPECT_EQ(form->Form().ActivePage(*form->PageControl1), form->TabSheet2);

  // The file stays for the rest of the test, so the last form has both its settings pages and a
  // readme.
  ASSERT_TRUE(os::WriteFileBytes(BuilderFolder + "readme.txt", "Read me"));
  form = Shown();
  EXPECT_FALSE(form->TabSheet1->Visible);
  EXPECT_TRUE(form->TabSheet2->Visible);
  EXPECT_EQ(form->Form().ActivePage(*form->PageControl1), form->TabSheet2);

  SaverSetting.NoUserSetting = false;
  form = Shown();
  EXPECT_TRUE(form->TabSheet1->Visible);
  // With settings allowed the dialog opens on the options, even though there is a readme to show.
  EXPECT_EQ(form->Form().ActivePage(*form->PageControl1), form->TabSheet1);
  EXPECT_EQ(form->Form().HintPauseMs, 100);
}

// The user changes every control; OK stores the document and the registry, and a new run
// reads the choices back.
TEST_F(ConfigFormTest, OkStoresTheChoicesThatTheNextRunReads) {
  // With a package OK writes the registry in addition to the document, and the second half of the
  // test reads both back.
  PackagePresent = true;
  // A music entry and a caption place are needed to enable the music and caption boxes that the
  // script clicks.
  SaverSetting.MusicList = {"song.mp3"};
  SaverSetting.Position = 3;
  auto form = MakeForm();
  TDistributeConfigForm& f = *form;
  // Runs inside Execute while the form is alive, so holding it by reference is enough. A click
  // turns a check box round, so each result depends on the state the box had when the dialog
  // opened.
  view_->user = [&f](ui::Dialog& d) {
    d.Click(*f.StretchRadio);
    d.Click(*f.NormalizeRadio);
    d.SetValue(*f.BackcolorCb, 0x0000FF);
    d.SetValue(*f.IntervalEdit, 42);
    d.SetValue(*f.SpeedEdit, 2);
    d.Click(*f.PlayMusicCheck);
    d.Click(*f.CaptionCheck);
    d.Click(*f.MouseMoveCheck);
    d.Click(*f.KeyboardCheck);
    // Comes after the mouse and keyboard boxes because checking it disables them.
    d.Click(*f.ShowCursorCheck);
    d.Click(*f._BtnOK);
  };
  form->Execute();
  // One run and one close: the dialog was opened a single time, and the click on OK ended it.
  EXPECT_EQ(view_->runs, 1);
  EXPECT_EQ(view_->closes, 1);
  EXPECT_TRUE(view_->messages.empty());

  // Starts from the defaults and sets the fields by hand, so MousePress and OnlyEscKeyExit, which
  // the script leaves alone, are compared with their defaults.
  TSaverSetting chosen{};
  chosen.ImageSize = 2;
  chosen.ImageSequence = 0;
  chosen.BackgroundColor = 0x0000FF;
  chosen.ImageInterval = 42;
  chosen.EffectSpeed2 = 2;
  chosen.PlayMusic = false;
  chosen.ForceHide = true;
  chosen.MouseMove = true;
  chosen.KeyboardPress = false;
  chosen.ShowCursor = true;
  chosen.Position = 3;

  auto sameChoices = [&chosen](const TSaverSetting& s) {
    EXPECT_EQ(s.ImageSize, chosen.ImageSize);
    EXPECT_EQ(s.ImageSequence, chosen.ImageSequence);
    EXPECT_EQ(s.BackgroundColor, chosen.BackgroundColor);
    EXPECT_EQ(s.ImageInterval, chosen.ImageInterval);
    EXPECT_EQ(s.EffectSpeed2, chosen.EffectSpeed2);
    EXPECT_EQ(s.PlayMusic, chosen.PlayMusic);
    EXPECT_EQ(s.ForceHide, chosen.ForceHide);
    EXPECT_EQ(s.MouseMove, chosen.MouseMove);
    EXPECT_EQ(s.MousePress, chosen.MousePress);
    EXPECT_EQ(s.KeyboardPress, chosen.KeyboardPress);
    EXPECT_EQ(s.ShowCursor, chosen.ShowCursor);
    EXPECT_EQ(s.OnlyEscKeyExit, chosen.OnlyEscKeyExit);
  };

  // The next run: the document alone, then the registry over defaults.
  SaverSetting = TSaverSetting{};
  // Dropping the old object makes ReadSettings work from what reached the disk, not from values
  // still held in memory.
  SettingsIni = std::make_unique<TIniFile>(DocumentPath());
  ReadSettings();
  sameChoices(SaverSetting);
  // Checked apart from the others because sameChoices leaves Position out, and only for the
  // document.
  EXPECT_EQ(SaverSetting.Position, 3);

  // Back to defaults once more; otherwise values read from the document could hide a choice
  // missing from the registry.
  SaverSetting = TSaverSetting{};
  ReadUserPreferences();
  sameChoices(SaverSetting);
}

TEST_F(ConfigFormTest, CancelStoresNothing) {
  // With a package OK would write the registry, so finding no key at the end says something about
  // Cancel.
  PackagePresent = true;
  ASSERT_TRUE(os::WriteFileBytes(DocumentPath(), "[Set]\r\nImageInterval=7\r\n"));
  SettingsIni = std::make_unique<TIniFile>(DocumentPath());
  ReadSettings();
  // Memory now holds a captions section that the file lacks. Any save, even one without the new
  // interval, would change the file and be noticed.
  SettingsIni->LoadFromText("[Set]\r\nImageInterval=7\r\n[captions]\r\na.jpg=A\r\n");
  auto form = MakeForm();
  TDistributeConfigForm& f = *form;
  view_->user = [&f](ui::Dialog& d) {
    // A changed value must be waiting in the dialog, or there would be nothing for Cancel to throw
    // away.
    d.SetValue(*f.IntervalEdit, 99);
    d.Click(*f.Button1);
  };
  form->Execute();
  EXPECT_EQ(view_->closes, 1);
  std::string document;
  ASSERT_TRUE(os::ReadFileBytes(DocumentPath(), document));
  // Compares the whole file byte for byte, so a rewrite with other spacing or order would fail
  // too.
  EXPECT_EQ(document, "[Set]\r\nImageInterval=7\r\n");
  EXPECT_EQ(os::OpenRegistryKey(UserPreferencesKey(), false), nullptr);
  // The settings in memory must keep the value read at the start, not the 99 typed into the edit.
  EXPECT_EQ(SaverSetting.ImageInterval, 7);
}

TEST_F(ConfigFormTest, ARegistryThatRefusesTheChoicesKeepsTheDialogOpenAndSaysSo) {
  // The file "plain" takes the place where a folder would be needed.
  PackagePresent = true;
  // A registry folder below a plain file can never be made.
  ASSERT_TRUE(os::WriteFileBytes(env_.Path("plain"), "x"));
  env_.Set("XDG_CONFIG_HOME", env_.Path("plain/config"));
  auto form = Shown();
  form->_BtnOKClick();
  // The form must neither ask the view to close nor count itself as closed, so the user can try
  // again with the choices still in place.
  EXPECT_EQ(view_->closes, 0);
  EXPECT_FALSE(form->Form().Closed());
  EXPECT_EQ(view_->messages, (std::vector<std::string>{PreferencesNotSavedMessage}));

  // Once the registry can be written, OK closes as usual.
  env_.Set("XDG_CONFIG_HOME", env_.Path("config"));
  // The same form is used again, which shows that a failed attempt does not block a later one.
  form->_BtnOKClick();
  EXPECT_EQ(view_->closes, 1);
  // Still only the message of the first attempt; a successful OK closes without a word.
  EXPECT_EQ(view_->messages.size(), 1u);
}

TEST_F(ConfigFormTest, WithoutAPackageOkWritesNoRegistry) {
  auto form = Shown();
  form->_BtnOKClick();
  EXPECT_EQ(view_->closes, 1);
  // The document is written with or without a package; only the registry depends on it.
  EXPECT_TRUE(os::FileExists(DocumentPath()));
  EXPECT_EQ(os::OpenRegistryKey(UserPreferencesKey(), false), nullptr);
}

}  // namespace

namespace {

// One setting and the control that shows it, as whole numbers: a radio group as the index of
// its checked button (-1 none, -2 several), a check box as 0 or 1.
struct ControlRow {
  const char* Name;
  // Get and Set work on the settings, Shown and Choose on the form, all in the same whole numbers,
  // so the test loop can compare them without knowing the kind of control.
  std::function<int(const TSaverSetting&)> Get;
  std::function<void(TSaverSetting&, int)> Set;
  std::function<int(TDistributeConfigForm&)> Shown;
  std::function<void(TDistributeConfigForm&, int)> Choose;
  // The value this setting holds while another row is being tested. It must be one the control can
  // show unchanged.
  int Baseline;
  // Pairs of the value in the settings when the dialog opens and the value then chosen. The two
  // differ, so an OK that stores nothing cannot pass.
  std::vector<std::pair<int, int>> StoredThenChosen;
};

// Builds the row of a three-button group; the position of a button in the list is the number
// stored for it. Field is a template parameter so that the setting may have any type that converts
// to and from int.
template <typename Field>
ControlRow RadioRow(const char* name, Field TSaverSetting::*field,
                    std::vector<ui::DialogControl * TDistributeConfigForm::*> buttons,
                    int baseline) {
  std::vector<std::pair<int, int>> pairs;
  for (int stored = 0; stored < 3; ++stored) {
    for (int chosen = 0; chosen < 3; ++chosen) {
      // Leaves the six ordered pairs of different values, from 0 then 1 to 2 then 1; choosing the
      // button already checked would prove nothing.
      if (chosen != stored) pairs.push_back({stored, chosen});
    }
  }
  return {name,
          [field](const TSaverSetting& s) { return s.*field; },
          [field](TSaverSetting& s, int v) { s.*field = static_cast<Field>(v); },
          [buttons](TDistributeConfigForm& f) {
            int checked = -1;
            for (std::size_t i = 0; i < buttons.size(); ++i) {
              // The first checked button gives its index, a further one turns it into -2, which
              // then stays. Buttons 0 and 2 checked together give 0, then -2, and so match no
              // expected value.
              if ((f.*buttons[i])->Checked) checked = checked == -1 ? static_cast<int>(i) : -2;
            }
            return checked;
          },
          [buttons](TDistributeConfigForm& f, int v) { f.Form().Click(*(f.*buttons[v])); },
          baseline,
          pairs};
}

// With inverted set, the number is the opposite of the field: ForceHide true reads as 0, and
// choosing 1 stores false. The box itself is always read as it appears.
ControlRow CheckRow(const char* name, bool TSaverSetting::*field,
                    ui::DialogControl* TDistributeConfigForm::*box, bool inverted, int baseline) {
  return {name,
          [field, inverted](const TSaverSetting& s) { return (s.*field != inverted) ? 1 : 0; },
          [field, inverted](TSaverSetting& s, int v) { s.*field = (v != 0) != inverted; },
          [box](TDistributeConfigForm& f) { return (f.*box)->Checked ? 1 : 0; },
          [box](TDistributeConfigForm& f, int v) {
            // A click turns the box round, so it is made only when the box does not already show
            // the wanted state.
            if ((f.*box)->Checked != (v != 0)) f.Form().Click(*(f.*box));
          },
          baseline,
          {{0, 1}, {1, 0}}};
}

// Takes functions instead of a member pointer because the background colour has to be converted to
// and from int, unlike the interval and the speed.
ControlRow ValueRow(const char* name, std::function<int(const TSaverSetting&)> get,
                    std::function<void(TSaverSetting&, int)> set,
                    ui::DialogControl* TDistributeConfigForm::*control, int baseline,
                    std::vector<std::pair<int, int>> pairs) {
  return {name,
          std::move(get),
          std::move(set),
          [control](TDistributeConfigForm& f) { return (f.*control)->Value; },
          [control](TDistributeConfigForm& f, int v) { f.Form().SetValue(*(f.*control), v); },
          baseline,
          std::move(pairs)};
}

// The baselines keep "cursor" and "escape only" at 0, so the exit event boxes are enabled while
// they are tested. The interval and speed values lie within 1 to 1000 and 1 to 5 and touch both
// ends, so no value is altered by the limits. A new control needs a row here to be covered by the
// test below.
std::vector<ControlRow> EveryControl() {
  using F = TDistributeConfigForm;
  using S = TSaverSetting;
  return {
      RadioRow("image size", &S::ImageSize,
               {&F::OptimizationRadio, &F::OriginalRadio, &F::StretchRadio}, 1),
      RadioRow("image sequence", &S::ImageSequence,
               {&F::NormalizeRadio, &F::RandomizeRadio, &F::IntelliRadio}, 2),
      ValueRow(
          "background colour", [](const S& s) { return static_cast<int>(s.BackgroundColor); },
          [](S& s, int v) { s.BackgroundColor = static_cast<raster::Color>(v); }, &F::BackcolorCb,
          0x336699, {{0x123456, 0xABCDEF}, {0, 0xFFFFFF}}),
      ValueRow(
          "interval", [](const S& s) { return s.ImageInterval; },
          [](S& s, int v) { s.ImageInterval = v; }, &F::IntervalEdit, 9, {{7, 900}, {1000, 1}}),
      ValueRow(
          "speed", [](const S& s) { return s.EffectSpeed2; },
          [](S& s, int v) { s.EffectSpeed2 = v; }, &F::SpeedEdit, 3, {{2, 4}, {5, 1}}),
      CheckRow("music", &S::PlayMusic, &F::PlayMusicCheck, false, 1),
      CheckRow("captions", &S::ForceHide, &F::CaptionCheck, true, 1),
      CheckRow("mouse move", &S::MouseMove, &F::MouseMoveCheck, false, 1),
      CheckRow("mouse press", &S::MousePress, &F::MousePressCheck, false, 0),
      CheckRow("keyboard", &S::KeyboardPress, &F::KeyboardCheck, false, 1),
      CheckRow("cursor", &S::ShowCursor, &F::ShowCursorCheck, false, 0),
      CheckRow("escape only", &S::OnlyEscKeyExit, &F::EscKeyCheck, false, 0),
  };
}

}  // namespace

// Every control shows its stored value when the dialog opens, and another value chosen in it is
// what OK stores; the other settings stay as they were.
TEST_F(ConfigFormTest, EveryControlShowsItsSettingAndOkStoresTheValueChosen) {
  const std::vector<ControlRow> rows = EveryControl();
  for (const ControlRow& row : rows) {
    // Two radio groups with six pairs each, three value controls and seven check boxes with two
    // pairs each make 32 forms in all.
    for (const auto& [stored, chosen] : row.StoredThenChosen) {
      SCOPED_TRACE(testing::Message() << row.Name << ": " << stored << " then " << chosen);
      SaverSetting = TSaverSetting{};
      // Music and a caption place must be present, or those two boxes would be forced off and miss
      // their baseline of 1.
      SaverSetting.MusicList = {"song.mp3"};
      SaverSetting.Position = 3;
      // The baselines go in first and the tested value after them, since this loop also writes the
      // tested row.
      for (const ControlRow& other : rows) other.Set(SaverSetting, other.Baseline);
      row.Set(SaverSetting, stored);
      auto form = Shown();
      for (const ControlRow& other : rows) {
        // Comparing addresses finds the row under test, which works because both loops refer to
        // elements of the same vector.
        EXPECT_EQ(other.Shown(*form), &other == &row ? stored : other.Baseline) << other.Name;
      }
      row.Choose(*form, chosen);
      form->_BtnOKClick();
      // Goes through all rows again, so a control that stores into a neighbour's setting, or an OK
      // that resets one, is reported under that neighbour's name.
      for (const ControlRow& other : rows) {
        EXPECT_EQ(other.Get(SaverSetting), &other == &row ? chosen : other.Baseline) << other.Name;
      }
    }
  }
}
