/*
 * Draws the dialog's controls flat and turns mouse and keyboard events into calls on the
 * ControlHost. The widgets read their control afresh at each draw and do not change it themselves:
 * a click, a value or a chosen page goes to the host, which updates the model and lays the widgets
 * out again. What they keep of their own is little, such as a picture's stretched pixels and the
 * text being typed in a spin edit. Text is measured in the toolkit's current font, so UseFont()
 * has to come before TextWidth() and LineHeight().
 */
#include "platform/ui/fltk/flat_widgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <charconv>
#include <map>

#include "platform/ui/fltk/fltk_text.h"

namespace ui::fltk {

namespace {

constexpr int BoxSize = 13;     // check box square and radio circle
constexpr int ArrowWidth = 15;  // the arrows of a spin edit and a colour box
constexpr int SwatchWidth = 12;
constexpr raster::Color Shadow = 0x808080;
constexpr raster::Color Light = 0xFFFFFF;
constexpr raster::Color Window = 0xFFFFFF;
constexpr raster::Color DisabledText = 0x808080;

void Line(raster::Color color, int x1, int y1, int x2, int y2) {
  fl_color(ToFlColor(color));
  fl_line(x1, y1, x2, y2);
}

// Top-left edges in one colour, bottom-right edges in another.
void Bevel(int x, int y, int w, int h, raster::Color topLeft, raster::Color bottomRight) {
  // The far edges lie at w - 1 and h - 1: a box at x = 10 with width 5 covers 10 to 14. The
  // bottom-right lines come last and so take the two corners shared with the others.
  Line(topLeft, x, y + h - 1, x, y);
  Line(topLeft, x, y, x + w - 1, y);
  Line(bottomRight, x + w - 1, y, x + w - 1, y + h - 1);
  Line(bottomRight, x, y + h - 1, x + w - 1, y + h - 1);
}

void FlatBox(int x, int y, int w, int h, raster::Color fill) {
  fl_rectf(x, y, w, h, ToFlColor(fill));
  fl_color(ToFlColor(FlatBorder));
  fl_rect(x, y, w, h);
}

// A small filled triangle pointing up or down, centred at (cx, cy).
void Arrow(int cx, int cy, bool up, Fl_Color color) {
  fl_color(color);
  if (up) {
    fl_polygon(cx - 3, cy + 1, cx + 3, cy + 1, cx, cy - 2);
  } else {
    fl_polygon(cx - 3, cy - 1, cx + 3, cy - 1, cx, cy + 2);
  }
}

// The colour of each entry of an open colour list, found by its text.
std::map<const char*, raster::Color>& SwatchColors() {
  // The key is the pointer, not the characters. Pick() must therefore store the very pointer it
  // gives to the menu item, as that is what the label hands to DrawColorEntry().
  static std::map<const char*, raster::Color> colors;
  return colors;
}

void DrawSwatch(int x, int y, int h, raster::Color color) {
  fl_rectf(x, y, SwatchWidth, h, ToFlColor(color));
  fl_color(FL_BLACK);
  fl_rect(x, y, SwatchWidth, h);
}

void DrawColorEntry(const Fl_Label* label, int x, int y, int, int h, Fl_Align) {
  auto found = SwatchColors().find(label->value);
  if (found != SwatchColors().end()) DrawSwatch(x + 2, y + 3, h - 6, found->second);
  fl_font(label->font, label->size);
  fl_color(label->color);
  // fl_draw() wants the baseline. With h = 20, a font height of 14 and a descent of 3 it is y +
  // 14, which leaves 3 pixels above and below the line of text.
  fl_draw(label->value, x + SwatchWidth + 6, y + (h + fl_height()) / 2 - fl_descent());
}

void MeasureColorEntry(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  // The text starts at SwatchWidth + 6, so the 8 leaves 2 pixels after it.
  w = SwatchWidth + 8 + static_cast<int>(fl_width(label->value));
  h = fl_height() + 4;
}

const Fl_Labeltype ColorEntryLabel = FL_FREE_LABELTYPE;

}  // namespace

ControlWidget::ControlWidget(ControlHost& host, DialogControl& control)
    : Fl_Widget(0, 0, 0, 0), host_(host), control_(control) {}

bool ControlWidget::Clickable() const {
  return control_.OnClick || control_.Kind == ControlKind::CheckBox ||
         control_.Kind == ControlKind::RadioButton;
}

// The answers steer what the toolkit does next. A widget that declines FL_ENTER or FL_PUSH lets
// the group offer the event to siblings beneath it, and one that accepts FL_PUSH is sent the
// FL_RELEASE that follows.
int ControlWidget::handle(int event) {
  const bool interested =
      Clickable() || !control_.Hint.empty() || control_.Cursor == PointerShape::Hand;
  switch (event) {
    case FL_ENTER:
      if (!interested) return 0;
      host_.Hovered(&control_);
      if (control_.Cursor == PointerShape::Hand) window()->cursor(FL_CURSOR_HAND);
      return 1;
    case FL_MOVE:
      return interested ? 1 : 0;
    case FL_LEAVE:
      host_.Hovered(nullptr);
      window()->cursor(FL_CURSOR_DEFAULT);
      return 1;
    case FL_PUSH:
      if (!Clickable()) return 0;
      // Pressing counts as leaving, which cancels a hint that is waiting or shown.
      host_.Hovered(nullptr);
      if (Focusable() && Fl::visible_focus()) take_focus();
      return 1;
    case FL_RELEASE:
      // A press that is dragged off the control and let go elsewhere is no click.
      if (Fl::event_inside(this)) host_.Clicked(control_);
      return 1;
    case FL_FOCUS:
    case FL_UNFOCUS:
      if (!Focusable()) return 0;
      // The focus frame is drawn only while the widget has the focus, so gaining and losing it
      // both need a redraw.
      redraw();
      return 1;
    case FL_KEYBOARD:
      if (Focusable() && Fl::focus() == this && Fl::event_key() == ' ') {
        host_.Clicked(control_);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

void FrameWidget::draw() {
  fl_color(ToFlColor(control_.PenColor));
  fl_rect(x(), y(), w(), h());
}

void PictureWidget::draw() {
  const raster::Bitmap24* source = control_.Picture.get();
  if (source == nullptr || source->IsEmpty() || w() <= 0 || h() <= 0) return;
  // Stretching is done again only when the bitmap or the size changes. The bitmap is compared by
  // address, so new pixels within the same object do not show; a new picture needs a new object.
  if (source != source_ || w() != width_ || h() != height_) {
    raster::Bitmap24 stretched(w(), h());
    raster::StretchCopy(stretched, 0, 0, w(), h(), *source, 0, 0, source->Width(),
                        source->Height());
    // The cast comes first so that the product is computed as size_t; 100 x 50 pixels take 15000
    // bytes.
    pixels_.resize(static_cast<std::size_t>(w()) * h() * 3);
    unsigned char* out = pixels_.data();
    for (int row = 0; row < h(); ++row) {
      const std::uint8_t* in = stretched.Scanline(row);
      for (int column = 0; column < w(); ++column, in += 3, out += 3) {
        // fl_draw_image() takes red, green, blue, so the first and third bytes change places.
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
      }
    }
    source_ = source;
    width_ = w();
    height_ = h();
  }
  fl_draw_image(pixels_.data(), x(), y(), w(), h(), 3);
}

void LabelWidget::draw() {
  if (!control_.Transparent) fl_rectf(x(), y(), w(), h(), ToFlColor(FaceColor));
  int underline = -1;
  const std::string text = DisplayText(control_.Text, &underline);
  UseFont(control_.Font);
  // Text wider than the label is cut at its bounds instead of running over its neighbours.
  fl_push_clip(x(), y(), w(), h());
  // Right-aligned text of width 50 in a label at x = 100 with width 80 starts at 130.
  const int left = control_.Align == TextAlign::Right ? x() + w() - TextWidth(text) : x();
  // active_r() is false as soon as a parent is disabled, so the label greys together with its
  // group.
  const raster::Color color = active_r() ? control_.Font.Color : DisabledText;
  DrawText(text, left, y(), control_.Font, ToFlColor(color), underline);
  fl_pop_clip();
}

ChoiceWidget::ChoiceWidget(ControlHost& host, DialogControl& control)
    : ControlWidget(host, control) {}

void ChoiceWidget::draw() {
  fl_rectf(x(), y(), w(), h(), ToFlColor(FaceColor));
  const bool enabled = active_r();
  const int top = y() + (h() - BoxSize) / 2;
  const raster::Color fill = enabled ? Window : FaceColor;
  const Fl_Color mark = ToFlColor(enabled ? 0x000000 : DisabledText);
  if (control_.Kind == ControlKind::RadioButton) {
    fl_color(ToFlColor(fill));
    // The disc comes before the outline, which would otherwise be painted over.
    fl_pie(x(), top, BoxSize, BoxSize, 0, 360);
    fl_color(ToFlColor(FlatBorder));
    fl_arc(x(), top, BoxSize, BoxSize, 0, 360);
    if (control_.Checked) {
      fl_color(mark);
      fl_pie(x() + 4, top + 4, BoxSize - 8, BoxSize - 8, 0, 360);
    }
  } else {
    FlatBox(x(), top, BoxSize, BoxSize, fill);
    if (control_.Checked) {
      fl_color(mark);
      fl_line_style(FL_SOLID, 2);
      fl_line(x() + 3, top + 6, x() + 5, top + 9, x() + 10, top + 3);
      // The line style is shared by all drawing, so it is set back for whatever is drawn next.
      fl_line_style(0);
    }
  }
  int underline = -1;
  const std::string text = DisplayText(control_.Text, &underline);
  UseFont(control_.Font);
  const int textX = x() + TextLeft;
  const int textY = y() + (h() - LineHeight()) / 2;
  DrawText(text, textX, textY, control_.Font, ToFlColor(enabled ? 0x000000 : DisabledText),
           underline);
  if (Fl::focus() == this) {
    fl_color(FL_BLACK);
    fl_line_style(FL_DOT);
    // One pixel past the text on either side; FltkMetrics adds these 2 pixels to the width of the
    // control.
    fl_rect(textX - 1, textY, TextWidth(text) + 2, LineHeight());
    fl_line_style(0);
  }
}

void ColorBoxWidget::draw() {
  FlatBox(x(), y(), w(), h(), Window);
  const raster::Color color = static_cast<raster::Color>(control_.Value);
  DrawSwatch(x() + 3, y() + 4, h() - 8, color);
  UseFont(control_.Font);
  fl_push_clip(x(), y(), w() - ArrowWidth, h());
  DrawText(ColorName(color), x() + SwatchWidth + 7, y() + (h() - LineHeight()) / 2, control_.Font,
           FL_BLACK);
  fl_pop_clip();
  const int arrowX = x() + w() - ArrowWidth;
  Line(FlatBorder, arrowX, y(), arrowX, y() + h() - 1);
  Arrow(arrowX + ArrowWidth / 2, y() + h() / 2, false, active_r() ? FL_BLACK : FL_INACTIVE_COLOR);
}

int ColorBoxWidget::handle(int event) {
  // Taken before the base class, which would turn down a press on a control without a click
  // handler.
  if (event == FL_PUSH) {
    Pick();
    return 1;
  }
  return ControlWidget::handle(event);
}

void ColorBoxWidget::Pick() {
  std::vector<NamedColor> entries = StandardColors();
  const raster::Color current = static_cast<raster::Color>(control_.Value);
  // A colour without a name of its own gets an entry at the end, so the open list can mark it and
  // the user can keep it.
  if (ColorName(current) == "Custom") entries.push_back({"Custom", current});

  // The extra item stays empty: a null text is what ends a menu.
  std::vector<Fl_Menu_Item> items(entries.size() + 1, Fl_Menu_Item{});
  SwatchColors().clear();
  Fl::set_labeltype(ColorEntryLabel, DrawColorEntry, MeasureColorEntry);
  UseFont(control_.Font);
  const Fl_Menu_Item* chosenItem = nullptr;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Fl_Menu_Item& item = items[i];
    item.text = entries[i].Name;
    item.labeltype_ = ColorEntryLabel;
    item.labelfont_ = fl_font();
    item.labelsize_ = fl_size();
    item.labelcolor_ = FL_BLACK;
    SwatchColors()[entries[i].Name] = entries[i].Color;
    if (entries[i].Color == current) chosenItem = &item;
  }
  // Runs its own event loop and returns when the list closes, with null if nothing was picked. The
  // items, names and swatch colours have to stay in place until then.
  const Fl_Menu_Item* picked = items.front().pulldown(x(), y() + h(), w(), 0, chosenItem);
  SwatchColors().clear();
  if (picked != nullptr && picked->text != nullptr) {
    // The item's distance from the start of the array is its index in entries: the third item
    // gives entries[2].
    host_.ValueChosen(control_, static_cast<int>(entries[picked - items.data()].Color));
  }
}

SpinWidget::SpinWidget(ControlHost& host, DialogControl& control)
    : Fl_Group(0, 0, 0, 0), host_(host), control_(control) {
  // Made while this group is still open, so the field becomes its child and is deleted with it.
  field_ = new Fl_Int_Input(0, 0, 0, 0);
  field_->box(FL_FLAT_BOX);
  field_->color(ToFlColor(Window));
  // Calls Typed() when the field loses the focus, not at each key, so half-typed numbers are not
  // sent to the model.
  field_->when(FL_WHEN_RELEASE);
  field_->callback(Typed, this);
  end();
}

void SpinWidget::draw() {
  // Placed from the widget's own size at each draw. At width 60 the field starts at x + 2 and is
  // 42 wide, and the line before the arrows is at x + 45.
  field_->resize(x() + 2, y() + 2, w() - ArrowWidth - 3, h() - 4);
  UseFont(control_.Font);
  field_->textfont(fl_font());
  field_->textsize(fl_size());
  FlatBox(x(), y(), w(), h(), Window);
  // FlatBox() has just painted over the field, so it is drawn in full, whether or not it was
  // marked as damaged.
  draw_child(*field_);
  const int arrowX = x() + w() - ArrowWidth;
  const int middle = y() + h() / 2;
  Line(FlatBorder, arrowX, y(), arrowX, y() + h() - 1);
  Line(FlatBorder, arrowX, middle, x() + w() - 1, middle);
  const Fl_Color arrow = active_r() ? FL_BLACK : FL_INACTIVE_COLOR;
  Arrow(arrowX + ArrowWidth / 2, y() + h() / 4, true, arrow);
  Arrow(arrowX + ArrowWidth / 2, y() + 3 * h() / 4, false, arrow);
}

int SpinWidget::handle(int event) {
  // The arrow column is handled before the group can pass the press on. The upper half adds 1, the
  // lower half takes 1 away.
  if (event == FL_PUSH && Fl::event_x() >= x() + w() - ArrowWidth) {
    Step(Fl::event_y() < y() + h() / 2 ? 1 : -1);
    return 1;
  }
  // A key goes to the focused field first and gets here when the field has not used it.
  if (event == FL_KEYBOARD && Fl::focus() == field_ &&
      (Fl::event_key() == FL_Up || Fl::event_key() == FL_Down)) {
    Step(Fl::event_key() == FL_Up ? 1 : -1);
    return 1;
  }
  return Fl_Group::handle(event);
}

void SpinWidget::ShowValue() {
  const std::string shown = std::to_string(control_.Value);
  // Setting the text moves the cursor, so a field that already shows the number is left alone.
  if (shown != field_->value()) field_->value(shown.c_str());
}

void SpinWidget::Commit() {
  const char* typed = field_->value();
  const char* end = typed + std::char_traits<char>::length(typed);
  int value = 0;
  auto [stop, error] = std::from_chars(typed, end, value);
  // The whole text must be a decimal number that fits an int. An empty field, "0x10" (parsing
  // stops at the x) and "99999999999" are not sent to the host.
  if (error == std::errc() && stop == end && value != control_.Value) {
    host_.ValueChosen(control_, value);
  }
  // Puts back the model's number after text that was refused, and tidies what was accepted: "007"
  // becomes "7".
  ShowValue();
}

void SpinWidget::Step(int delta) {
  // Typed text is the base for the step: with 10 in the model and 20 in the field, the up arrow
  // asks for 21, provided the model took the 20.
  Commit();
  host_.ValueChosen(control_, control_.Value + delta);
}

void SpinWidget::Typed(Fl_Widget*, void* spin) { static_cast<SpinWidget*>(spin)->Commit(); }

GroupBoxWidget::GroupBoxWidget(DialogControl& control) : Fl_Group(0, 0, 0, 0), control_(control) {
  end();
}

void GroupBoxWidget::draw() {
  fl_rectf(x(), y(), w(), h(), ToFlColor(FaceColor));
  UseFont(control_.Font);
  const std::string text = DisplayText(control_.Text);
  // The frame's top line runs through the middle of the caption: with a line height of 14 it lies
  // at y + 7, and the frame is 7 pixels shorter than the box.
  const int frameTop = y() + LineHeight() / 2;
  fl_color(ToFlColor(FlatBorder));
  fl_rect(x(), frameTop, w(), h() - (frameTop - y()));
  if (!text.empty()) {
    const int textWidth = TextWidth(text);
    // Wipes the frame line behind the caption, one pixel beyond the text on both sides, so it has
    // to come after the frame and before the text.
    fl_rectf(x() + 7, y(), textWidth + 2, LineHeight(), ToFlColor(FaceColor));
    DrawText(text, x() + 8, y(), control_.Font, FL_BLACK);
  }
  draw_children();
}

PanelWidget::PanelWidget() : Fl_Group(0, 0, 0, 0) { end(); }

void PanelWidget::draw() {
  fl_rectf(x(), y(), w(), h(), ToFlColor(FaceColor));
  Bevel(x(), y(), w(), h(), Light, Shadow);
  // This ring is one pixel wide and starts 3 pixels in, so the inside begins at 4, the PanelInset
  // by which the layout shrinks a control that fills the panel.
  Bevel(x() + 3, y() + 3, w() - 6, h() - 6, Shadow, Light);
  draw_children();
}

PagesWidget::PagesWidget(ControlHost& host, DialogControl& control)
    : Fl_Group(0, 0, 0, 0), host_(host), control_(control) {
  end();
}

// Worked out anew for both drawing and clicking, so the two agree on where the tabs are. Right is
// exclusive: with x() = 0 and a text width of 40 the first tab spans 2 to 56, and the next starts
// at 56. Hidden pages take no room.
std::vector<PagesWidget::Tab> PagesWidget::Tabs() const {
  std::vector<Tab> tabs;
  UseFont(host_.Model().Font);
  int left = x() + 2;
  for (DialogControl* page : host_.Model().PagesOf(control_)) {
    if (!page->Visible) continue;
    const int width = TextWidth(DisplayText(page->Text)) + 14;
    tabs.push_back({page, left, left + width});
    left += width;
  }
  return tabs;
}

void PagesWidget::draw() {
  fl_rectf(x(), y(), w(), h(), ToFlColor(FaceColor));
  const int frameTop = y() + TabHeight;
  Bevel(x(), frameTop, w(), h() - TabHeight, Light, Shadow);
  const DialogControl* active = host_.Model().ActivePage(control_);
  const ControlFont& font = host_.Model().Font;
  for (const Tab& tab : Tabs()) {
    const bool selected = tab.Page == active;
    const int top = selected ? y() : y() + 2;
    const int left = selected ? tab.Left - 2 : tab.Left;
    const int right = selected ? tab.Right + 2 : tab.Right;
    // The selected tab reaches one row further down and covers the light line on top of the frame,
    // so that tab and page look joined. It also stands 2 pixels higher and is 2 wider on both
    // sides.
    fl_rectf(left, top, right - left, frameTop - top + (selected ? 1 : 0), ToFlColor(FaceColor));
    Line(Light, left, frameTop - (selected ? 0 : 1), left, top);
    Line(Light, left, top, right - 1, top);
    Line(Shadow, right - 1, top, right - 1, frameTop - 1);
    int underline = -1;
    const std::string text = DisplayText(tab.Page->Text, &underline);
    UseFont(font);
    // 7 is half of the 14 pixels that Tabs() adds to the text width, which centres the text.
    DrawText(text, tab.Left + 7, top + (TabHeight - 2 - LineHeight()) / 2 + 1, font, FL_BLACK,
             underline);
  }
  draw_children();
}

int PagesWidget::handle(int event) {
  if (event == FL_PUSH && Fl::event_y() < y() + TabHeight) {
    for (const Tab& tab : Tabs()) {
      // Tested against the plain tab bounds, not the widened ones of the selected tab, so the
      // ranges do not overlap.
      if (Fl::event_x() >= tab.Left && Fl::event_x() < tab.Right) {
        host_.PageChosen(control_, *tab.Page);
        return 1;
      }
    }
    // A press beside the tabs is used up here and does not reach the page's controls.
    return 1;
  }
  return Fl_Group::handle(event);
}

}  // namespace ui::fltk
