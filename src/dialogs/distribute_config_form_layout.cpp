// Every control of the settings dialog at its place, with its text and its handler.
#include "dialogs/distribute_config_form.h"

namespace {

using ui::ControlKind;
using ui::DialogControl;

// These numbers keep red in the lowest byte and blue in the third: 16725815 is 0xFF3737, so its
// 0xFF is the blue part. Written in the red-first order of web colors, the same digits would give
// red.
constexpr raster::Color HeaderPen = 8421440;      // RGB 64,128,128
constexpr raster::Color LinkBlue = 16725815;      // RGB 55,55,255
constexpr raster::Color FootnoteGrey = 0x808080;  // the system's grey
constexpr int HeaderRight = 476;

// left, top, width, height as the layout gives them.
raster::Rect At(int left, int top, int width = 0, int height = 0) {
  // Turns a size into the right and bottom edges: At(18, 14, 468, 60) gives 18, 14, 486, 74.
  // Controls sized by their text leave width and height at 0.
  return {left, top, left + width, top + height};
}

// Builds a loose control that is not yet part of the dialog. A parent passed here has to be a
// control already added, since the address of a local copy would not outlast the method that made
// it.
DialogControl Make(const char* name, ControlKind kind, DialogControl* parent, raster::Rect bounds,
                   std::string text = {}) {
  DialogControl control;
  control.Name = name;
  control.Kind = kind;
  control.Parent = parent;
  control.Bounds = bounds;
  control.Text = std::move(text);
  return control;
}

// A check box or radio button sized by its text.
DialogControl Choice(const char* name, ControlKind kind, DialogControl* parent, int left, int top,
                     std::string text) {
  DialogControl control = Make(name, kind, parent, At(left, top), std::move(text));
  control.AutoSize = true;
  return control;
}

// Used for plain labels as well as for the header and footnote links, which set their font, color
// and pointer on the returned copy before adding it.
DialogControl Caption(const char* name, DialogControl* parent, int left, int top,
                      std::string text = {}) {
  DialogControl control = Make(name, ControlKind::Label, parent, At(left, top), std::move(text));
  control.AutoSize = true;
  return control;
}

// A label of the header whose right edge stays at the header's right.
DialogControl HeaderLine(const char* name, int top) {
  // The label starts with no width at the header's right edge. FormShow gives it its text and then
  // moves it left by its width, so that it ends at this edge.
  DialogControl control = Caption(name, nullptr, HeaderRight, top);
  control.Align = ui::TextAlign::Right;
  control.Transparent = true;
  return control;
}

DialogControl Spin(const char* name, DialogControl* parent, raster::Rect bounds, int low,
                   int high) {
  DialogControl control = Make(name, ControlKind::SpinEdit, parent, bounds);
  control.MinValue = low;
  control.MaxValue = high;
  // Starts at the lowest allowed value, so the field is within its range even before FormShow sets
  // the stored one.
  control.Value = low;
  return control;
}

}  // namespace

// Parents are added before their children, because each child stores its parent's pointer. The
// form keeps the addresses that Add returns, so the dialog must hold its controls where they are
// while more are added. Changes to a local copy after its Add would not reach the dialog; later
// changes go through the kept pointer.
void TDistributeConfigForm::CreateControls() {
  ui::Dialog& f = form_;
  f.Caption = "Image Saver Setting";
  f.ClientWidth = 503;
  f.ClientHeight = 350;
  f.Font = ui::ControlFont{};

  DialogControl shape = Make("Shape1", ControlKind::Frame, nullptr, At(18, 14, 468, 60));
  shape.PenColor = HeaderPen;
  Shape1 = &f.Add(shape);

  // Covers exactly the same rectangle as Shape1 and stays hidden until TakeBanner has a picture
  // for it.
  DialogControl banner = Make("BannerImage", ControlKind::Picture, nullptr, At(18, 14, 468, 60));
  banner.Visible = false;
  banner.OnClick = [this] { BannerImageClick(); };
  BannerImage = &f.Add(banner);

  DialogControl title = Make("title_label", ControlKind::Label, nullptr, At(28, 24, 228, 26));
  title.Font.Name = "Comic Sans MS";
  title.Font.Height = 19;
  title.Transparent = true;
  title_label = &f.Add(title);

  AuthorLabel = &f.Add(HeaderLine("AuthorLabel", 36));

  DialogControl website = HeaderLine("WebsiteLabel", 51);
  website.Cursor = ui::PointerShape::Hand;
  website.Font.Underline = true;
  website.Font.Color = LinkBlue;
  website.Font.Height = 12;
  WebsiteLabel = &f.Add(website);
  // The label passes itself because _TextWebsiteClick opens the sender's Hint, which FormShow
  // fills with a web or mail address.
  WebsiteLabel->OnClick = [this] { _TextWebsiteClick(*WebsiteLabel); };

  // The pages end at 85 + 220 = 305, which leaves 10 units above the buttons at 315.
  PageControl1 = &f.Add(Make("PageControl1", ControlKind::Pages, nullptr, At(17, 85, 468, 220)));
  // Each page is filled by a panel that holds its controls.
  auto page = [&](const char* name, const char* panelName, const char* text) {
    // The page goes in first so that its panel can name it as parent. The lambda returns the
    // panel, since that is what the groups and boxes of a page are placed on.
    DialogControl& sheet = f.Add(Make(name, ControlKind::Page, PageControl1, {}, text));
    sheet.FillParent = true;
    DialogControl panel = Make(panelName, ControlKind::Panel, &sheet, {});
    panel.FillParent = true;
    return &f.Add(panel);
  };

  DialogControl* options = page("TabSheet1", "Panel1", "Options");
  // The panel's parent is the page itself, which FormShow needs for selecting and hiding it.
  TabSheet1 = options->Parent;
  FlatGroupBox1 = &f.Add(
      Make("FlatGroupBox1", ControlKind::GroupBox, options, At(20, 11, 161, 83), "Image Size"));
  DialogControl optimization =
      Choice("OptimizationRadio", ControlKind::RadioButton, FlatGroupBox1, 8, 20, "Optimization");
  // Only a starting state: FormShow clears the three size choices and sets the one that matches
  // ImageSize.
  optimization.Checked = true;
  OptimizationRadio = &f.Add(optimization);
  OriginalRadio = &f.Add(
      Choice("OriginalRadio", ControlKind::RadioButton, FlatGroupBox1, 8, 39, "Original Size"));
  StretchRadio = &f.Add(
      Choice("StretchRadio", ControlKind::RadioButton, FlatGroupBox1, 8, 58, "Stretch to Screen"));

  FlatGroupBox2 = &f.Add(Make("FlatGroupBox2", ControlKind::GroupBox, options, At(20, 102, 161, 78),
                              "Image Sequence"));
  NormalizeRadio =
      &f.Add(Choice("NormalizeRadio", ControlKind::RadioButton, FlatGroupBox2, 8, 19, "In Order"));
  RandomizeRadio =
      &f.Add(Choice("RandomizeRadio", ControlKind::RadioButton, FlatGroupBox2, 8, 36, "Shuffle"));
  DialogControl intelli =
      Choice("IntelliRadio", ControlKind::RadioButton, FlatGroupBox2, 8, 53, "Intelligent Random");
  intelli.Hint = "Show all images in random order";
  // Also just a starting state, which FormShow replaces according to ImageSequence.
  intelli.Checked = true;
  IntelliRadio = &f.Add(intelli);

  FlatGroupBox5 = &f.Add(Make("FlatGroupBox5", ControlKind::GroupBox, options,
                              At(204, 11, 237, 103), "Transition Setting"));
  Label5 = &f.Add(Caption("Label5", FlatGroupBox5, 22, 23, "Background Color: "));
  BackcolorCb =
      &f.Add(Make("BackcolorCb", ControlKind::ColorBox, FlatGroupBox5, At(128, 19, 77, 22)));
  Label6 = &f.Add(Caption("Label6", FlatGroupBox5, 22, 51, "Redraw interval (sec):"));
  // The range is 1 to 1000 seconds, so the field's lower limit rules out an interval of 0.
  IntervalEdit = &f.Add(Spin("IntervalEdit", FlatGroupBox5, At(140, 47, 65, 20), 1, 1000));
  Label7 = &f.Add(Caption("Label7", FlatGroupBox5, 22, 76, "Transition Speed:"));
  SpeedEdit = &f.Add(Spin("SpeedEdit", FlatGroupBox5, At(140, 73, 65, 20), 1, 5));

  // This box and the next sit on the panel below the transition group, which ends at 11 + 103 =
  // 114.
  PlayMusicCheck = &f.Add(
      Choice("PlayMusicCheck", ControlKind::CheckBox, options, 216, 126, "Play background music"));
  CaptionCheck = &f.Add(
      Choice("CaptionCheck", ControlKind::CheckBox, options, 216, 146, "Show Image Caption"));

  DialogControl* exits = page("TabSheet4", "Panel4", "Exit Conditions");
  TabSheet4 = exits->Parent;
  FlatGroupBox6 = &f.Add(Make("FlatGroupBox6", ControlKind::GroupBox, exits, At(20, 11, 255, 96),
                              "Saver Exit Conditions"));
  MouseMoveCheck = &f.Add(
      Choice("MouseMoveCheck", ControlKind::CheckBox, FlatGroupBox6, 20, 21, "Mouse Move Event"));
  MousePressCheck = &f.Add(Choice("MousePressCheck", ControlKind::CheckBox, FlatGroupBox6, 20, 45,
                                  "Mouse Button Press"));
  KeyboardCheck = &f.Add(Choice("KeyboardCheck", ControlKind::CheckBox, FlatGroupBox6, 20, 69,
                                "Keyboard Button Press"));
  // The doubled ampersand shows as one; a single one would mark the next character as an access
  // key, as in "&OK".
  ShowCursorCheck = &f.Add(Choice("ShowCursorCheck", ControlKind::CheckBox, exits, 32, 123,
                                  "Show mouse cursor && Ignore mouse events"));
  EscKeyCheck = &f.Add(Choice("EscKeyCheck", ControlKind::CheckBox, exits, 32, 148,
                              "Exit only when press ESC key "));
  // ShowCursorCheckClick works out the state from ShowCursorCheck and EscKeyCheck alone, so a
  // click on one of the other three just gives the same result again.
  for (DialogControl* check :
       {MouseMoveCheck, MousePressCheck, KeyboardCheck, ShowCursorCheck, EscKeyCheck}) {
    check->OnClick = [this] { ShowCursorCheckClick(); };
  }

  DialogControl* readme = page("TabSheet2", "Panel2", "Readme");
  TabSheet2 = readme->Parent;
  DialogControl memo = Make("memo1", ControlKind::TextView, readme, {});
  memo.FillParent = true;
  memo1 = &f.Add(memo);

  DialogControl ok = Make("_BtnOK", ControlKind::Button, nullptr, At(319, 315, 73, 25), "&OK");
  ok.Role = ui::ButtonRole::Default;
  ok.OnClick = [this] { _BtnOKClick(); };
  _BtnOK = &f.Add(ok);
  DialogControl cancel =
      Make("Button1", ControlKind::Button, nullptr, At(401, 315, 73, 25), "&Cancel");
  cancel.Role = ui::ButtonRole::Cancel;
  cancel.OnClick = [this] { Button1Click(); };
  Button1 = &f.Add(cancel);
  // Cancel holds the focus at first, although OK has the default role.
  f.ActiveControl = Button1;

  DialogControl poweredBy = Caption("_TextVandri", nullptr, 30, 322, "- Powered by");
  poweredBy.Font.Color = FootnoteGrey;
  poweredBy.Transparent = true;
  _TextVandri = &f.Add(poweredBy);
  DialogControl builder = Caption("_TextWebsite", nullptr, 95, 322, BuilderAddress);
  // Refers to the label added just before, so _TextVandri has to be set by then.
  builder.After = _TextVandri;
  // The address is both the text and the hint, because the click handler reads only the hint.
  builder.Hint = BuilderAddress;
  builder.Font.Color = FootnoteGrey;
  builder.Font.Underline = true;
  builder.Cursor = ui::PointerShape::Hand;
  _TextWebsite = &f.Add(builder);
  _TextWebsite->OnClick = [this] { _TextWebsiteClick(*_TextWebsite); };

  // FormShow uses nearly all the pointers set above, so it is left to the show event, after the
  // controls exist.
  f.OnShow = [this] { FormShow(); };
}
