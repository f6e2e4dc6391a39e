/*
 * Checks the dialog's state rules and its layout without a real window. CountingView stands in for
 * the view and records what the dialog asks of it, while FixedMetrics supplies round text and
 * frame sizes so that placements can be worked out by hand. Controls are built with Make, added to
 * a Dialog, and then changed through the references that Add returns, which are also what children
 * use as their parent.
 */
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include "platform/ui/dialog_layout.h"

namespace {

using ui::ControlKind;
using ui::DialogControl;

class CountingView : public ui::DialogView {
 public:
  // Returns at once instead of waiting for the user, so Execute comes back to the test
  // immediately.
  void Run(ui::Dialog&) override { ++runs; }
  void Close() override { ++closes; }
  void ShowMessage(const std::string& caption, const std::string& text) override {
    shown = caption + ": " + text;
  }
  int runs = 0;
  int closes = 0;
  std::string shown;
};

// Gives a loose control to be passed to Add. A parent must be the control Add returned, not the
// loose one, since parents are matched by address. The tests go on using such references after
// further Adds, so adding must not move the controls already held.
DialogControl Make(ControlKind kind, DialogControl* parent, const char* name = "") {
  DialogControl control;
  control.Kind = kind;
  control.Parent = parent;
  control.Name = name;
  return control;
}

TEST(DialogTest, ARadioButtonUnchecksOnlyTheRadioButtonsOfItsParent) {
  ui::Dialog dialog(std::make_unique<CountingView>());
  DialogControl& groupA = dialog.Add(Make(ControlKind::GroupBox, nullptr));
  DialogControl& groupB = dialog.Add(Make(ControlKind::GroupBox, nullptr));
  DialogControl& a1 = dialog.Add(Make(ControlKind::RadioButton, &groupA));
  DialogControl& a2 = dialog.Add(Make(ControlKind::RadioButton, &groupA));
  DialogControl& check = dialog.Add(Make(ControlKind::CheckBox, &groupA));
  DialogControl& b1 = dialog.Add(Make(ControlKind::RadioButton, &groupB));
  // Writing the field directly skips the radio rule and OnClick, which sets up the state before
  // the click.
  a1.Checked = true;
  check.Checked = true;
  b1.Checked = true;
  int clicks = 0;
  a2.OnClick = [&] { ++clicks; };

  dialog.Click(a2);
  EXPECT_FALSE(a1.Checked);
  EXPECT_TRUE(a2.Checked);
  EXPECT_TRUE(check.Checked);
  EXPECT_TRUE(b1.Checked);
  // A checked radio button stays checked when clicked again.
  dialog.Click(a2);
  EXPECT_TRUE(a2.Checked);
  // The second click changed nothing but still ran OnClick.
  EXPECT_EQ(clicks, 2);
}

TEST(DialogTest, ACheckBoxTogglesAndADisabledOrHiddenControlIgnoresClicks) {
  ui::Dialog dialog(std::make_unique<CountingView>());
  DialogControl& check = dialog.Add(Make(ControlKind::CheckBox, nullptr));
  int clicks = 0;
  check.OnClick = [&] { ++clicks; };
  dialog.Click(check);
  EXPECT_TRUE(check.Checked);
  dialog.Click(check);
  EXPECT_FALSE(check.Checked);

  check.Enabled = false;
  dialog.Click(check);
  check.Enabled = true;
  check.Visible = false;
  dialog.Click(check);
  EXPECT_FALSE(check.Checked);
  // Only the two clicks on the enabled, visible box ran the handler; the ignored ones neither
  // toggled it nor called back.
  EXPECT_EQ(clicks, 2);
}

TEST(DialogTest, SpinEditsKeepTheirRangeAndColourBoxesTakeAnyColour) {
  ui::Dialog dialog(std::make_unique<CountingView>());
  DialogControl spin = Make(ControlKind::SpinEdit, nullptr);
  spin.MinValue = 1;
  spin.MaxValue = 5;
  DialogControl& speed = dialog.Add(spin);
  DialogControl& colour = dialog.Add(Make(ControlKind::ColorBox, nullptr));
  // Left with its default MinValue and MaxValue, which must mean no limit.
  DialogControl& free = dialog.Add(Make(ControlKind::SpinEdit, nullptr));
  // Each row holds the value set, what the 1 to 5 range makes of it, and what the unlimited edit
  // keeps: 0 becomes 1 and 6 becomes 5 in the first, while both stay as they are in the second.
  const struct {
    int value, speed, free;
  } cases[] = {{3, 3, 3}, {0, 1, 0}, {-7, 1, -7}, {6, 5, 6}, {1 << 30, 5, 1 << 30}};
  for (const auto& c : cases) {
    dialog.SetValue(speed, c.value);
    dialog.SetValue(free, c.value);
    dialog.SetValue(colour, c.value);
    EXPECT_EQ(speed.Value, c.speed) << c.value;
    EXPECT_EQ(free.Value, c.free) << c.value;
    EXPECT_EQ(colour.Value, c.value);
  }
}

TEST(DialogTest, PagesAreCountedAmongThePagesOfTheirControl) {
  ui::Dialog dialog(std::make_unique<CountingView>());
  DialogControl& pages = dialog.Add(Make(ControlKind::Pages, nullptr));
  DialogControl& first = dialog.Add(Make(ControlKind::Page, &pages));
  // Added between the two pages to show that the index skips controls that are not pages of this
  // control: the second page still gets index 1.
  dialog.Add(Make(ControlKind::Panel, &first));
  DialogControl& second = dialog.Add(Make(ControlKind::Page, &pages));
  DialogControl& elsewhere = dialog.Add(Make(ControlKind::Page, nullptr));
  EXPECT_EQ(dialog.ActivePage(pages), &first);
  dialog.SelectPage(pages, second);
  EXPECT_EQ(pages.Value, 1);
  EXPECT_EQ(dialog.ActivePage(pages), &second);
  // A page with another parent is not selected, and the active page stays.
  dialog.SelectPage(pages, elsewhere);
  EXPECT_EQ(dialog.ActivePage(pages), &second);
  // Two pages have the indexes 0 and 1, so 2 names none and the answer is null.
  pages.Value = 2;
  EXPECT_EQ(dialog.ActivePage(pages), nullptr);
}

TEST(DialogTest, ExecuteShowsOnceAfterOnShowAndCloseReachesTheViewOnce) {
  auto owned = std::make_unique<CountingView>();
  // Taken before ownership moves to the dialog; it stays valid as long as the dialog keeps the
  // view.
  CountingView& view = *owned;
  ui::Dialog dialog(std::move(owned));
  dialog.Caption = "Title";
  bool shownFirst = false;
  dialog.OnShow = [&] { shownFirst = view.runs == 0; };
  dialog.Execute();
  EXPECT_TRUE(shownFirst);
  EXPECT_EQ(view.runs, 1);
  // The dialog counts as closed once Run returns, even though nobody called Close.
  EXPECT_TRUE(dialog.Closed());

  // OnShow that closes the dialog: it is never shown.
  dialog.OnShow = [&] { dialog.Close(); };
  // The second Execute opens the dialog again, so the Close in OnShow reaches the view, giving the
  // first and only count in closes, and Run is skipped.
  dialog.Execute();
  EXPECT_EQ(view.runs, 1);
  EXPECT_EQ(view.closes, 1);
  // Already closed, so the view is not told again.
  dialog.Close();
  EXPECT_EQ(view.closes, 1);

  dialog.ShowMessage("No luck");
  EXPECT_EQ(view.shown, "Title: No luck");
}

TEST(DialogTest, ColourNames) {
  // The low byte is red and the high one blue, so 0x0000FF is Red.
  EXPECT_EQ(ui::ColorName(0x000000), "Black");
  EXPECT_EQ(ui::ColorName(0x0000FF), "Red");
  EXPECT_EQ(ui::ColorName(0xFF0000), "Blue");
  EXPECT_EQ(ui::ColorName(0x123456), "Custom");
  EXPECT_EQ(ui::StandardColors().size(), 16u);
}

// Every character 6 pixels wide, lines 13 high, pages 24 below the tab control's top and 4 in.
class FixedMetrics : public ui::DialogMetrics {
 public:
  int TextWidth(const ui::ControlFont&, const std::string& text) const override {
    return 6 * static_cast<int>(text.size());
  }
  int LineHeight(const ui::ControlFont&) const override { return 13; }
  raster::Rect PageArea(const raster::Rect& p) const override {
    return {p.Left + 4, p.Top + 24, p.Right - 4, p.Bottom - 4};
  }
  int ChoiceExtraWidth() const override { return 20; }
  int ChoiceHeight() const override { return 17; }
};

// Adds nested controls and checks their places in dialog coordinates, each parent's origin being
// added on the way. Bounds with no extent, such as {8, 20, 8, 20}, give only an anchor, and
// AutoSize supplies the size from the text.
TEST(DialogLayoutTest, ControlsArePlacedThroughTheirParentsAndSizedByTheirText) {
  ui::Dialog dialog(std::make_unique<CountingView>());
  dialog.ClientWidth = 503;
  dialog.ClientHeight = 350;
  DialogControl pages = Make(ControlKind::Pages, nullptr);
  pages.Bounds = {17, 85, 485, 305};
  DialogControl& tabs = dialog.Add(pages);
  DialogControl page = Make(ControlKind::Page, &tabs);
  page.FillParent = true;
  DialogControl& sheet = dialog.Add(page);
  DialogControl panel = Make(ControlKind::Panel, &sheet);
  panel.FillParent = true;
  DialogControl& inside = dialog.Add(panel);
  DialogControl group = Make(ControlKind::GroupBox, &inside);
  group.Bounds = {20, 11, 181, 94};
  DialogControl& box = dialog.Add(group);
  DialogControl radio = Make(ControlKind::RadioButton, &box);
  radio.Bounds = {8, 20, 8, 20};
  radio.AutoSize = true;
  radio.Text = "Optimization";
  DialogControl& option = dialog.Add(radio);
  DialogControl view = Make(ControlKind::TextView, &inside);
  view.FillParent = true;
  DialogControl& memo = dialog.Add(view);
  DialogControl label = Make(ControlKind::Label, nullptr);
  label.Bounds = {476, 36, 476, 36};
  label.AutoSize = true;
  label.Align = ui::TextAlign::Right;
  label.Text = "Ann";
  DialogControl& author = dialog.Add(label);
  // The same loose label serves again: Add keeps its own copy, so these changes do not reach the
  // author label.
  label.Bounds = {30, 322, 30, 322};
  label.Align = ui::TextAlign::Left;
  label.Text = "- Powered by";
  DialogControl& footer = dialog.Add(label);
  label.Bounds = {95, 322, 95, 322};
  label.Text = "https://";
  label.After = &footer;
  DialogControl& address = dialog.Add(label);

  const FixedMetrics metrics;
  auto place = [&](const DialogControl& c) { return ui::PlaceControl(dialog, c, metrics); };
  EXPECT_EQ(place(tabs), (raster::Rect{17, 85, 485, 305}));
  // The tab control's box less the frame from PageArea: 17 + 4, 85 + 24, 485 - 4, 305 - 4.
  EXPECT_EQ(place(sheet), (raster::Rect{21, 109, 481, 301}));
  EXPECT_EQ(place(inside), place(sheet));
  // The group's bounds moved by the sheet's corner: 21 + 20 = 41 and 109 + 11 = 120.
  EXPECT_EQ(place(box), (raster::Rect{41, 120, 202, 203}));
  // Twelve characters take 72 pixels and the button mark 20, while the height comes from
  // ChoiceHeight: 140 + 17 = 157.
  EXPECT_EQ(place(option), (raster::Rect{49, 140, 49 + 20 + 72, 157}));
  // A text view that fills its parent is set in by 4 on each side.
  EXPECT_EQ(place(memo), (raster::Rect{25, 113, 477, 297}));
  // Aligned right, the label ends at its anchor: 476 - 3 * 6 = 458.
  EXPECT_EQ(place(author), (raster::Rect{458, 36, 476, 49}));
  EXPECT_EQ(place(footer), (raster::Rect{30, 322, 102, 335}));
  // The footer's text ends past the address's place: the address moves on by a space.
  EXPECT_EQ(place(address), (raster::Rect{108, 322, 156, 335}));
  footer.Text = "- By";
  // The shorter footer ends at 54, before 95, so the address returns to its own place.
  EXPECT_EQ(place(address), (raster::Rect{95, 322, 143, 335}));
  author.Text.clear();
  // Empty text gives no width but keeps the line height.
  EXPECT_EQ(place(author), (raster::Rect{476, 36, 476, 49}));
}

}  // namespace
