// The settings dialog with FLTK: one widget per control, positioned as the dialog lays them
// out, drawn flat with the grey border.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <map>
#include <memory>

#include "platform/os/system.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_layout.h"
#include "platform/ui/fltk/flat_widgets.h"
#include "platform/ui/fltk/fltk_text.h"

namespace ui {

namespace fltk {

namespace {

// Stop requests, and work finished elsewhere (OnPoll), are looked for this often.
constexpr double StopPollSeconds = 0.1;
constexpr double HintShownSeconds = 5.0;
constexpr raster::Color HintColor = 0xE1FFFF;

// The text of a text view: UTF-8 with every line break a single LF.
std::string ViewText(const std::string& bytes) {
  std::string utf8 = text::ToUtf8(bytes);
  std::string lines;
  lines.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r') {
      // CR LF counts as one break and a lone CR as another, so "a\r\nb\rc" becomes "a\nb\nc".
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
      lines += '\n';
    } else {
      lines += utf8[i];
    }
  }
  return lines;
}

// A tooltip that shows the hint as plain text.
class HintWindow : public Fl_Menu_Window {
 public:
  HintWindow() : Fl_Menu_Window(0, 0, 1, 1) {
    // Override keeps the window manager from framing or placing the hint. The end() below closes
    // the group, so widgets made later do not become its children.
    set_override();
    set_tooltip_window();
    end();
  }
  void ShowText(const std::string& text, const ControlFont& font, int x, int y) {
    text_ = text::ToUtf8(text);
    font_ = font;
    // The font has to be chosen before the text is measured. The 8 and 4 pixels added to the size
    // are twice the margins of 4 and 2 at which draw() puts the text.
    UseFont(font_);
    resize(x, y, TextWidth(text_) + 8, LineHeight() + 4);
    show();
    redraw();
  }
  void draw() override {
    fl_rectf(0, 0, w(), h(), ToFlColor(HintColor));
    fl_color(FL_BLACK);
    fl_rect(0, 0, w(), h());
    UseFont(font_);
    DrawText(text_, 4, 2, font_, FL_BLACK);
  }

 private:
  std::string text_;
  ControlFont font_;
};

// Sizes as this toolkit draws the controls.
class FltkMetrics : public DialogMetrics {
 public:
  int TextWidth(const ControlFont& font, const std::string& text) const override {
    UseFont(font);
    return fltk::TextWidth(DisplayText(text));
  }
  int LineHeight(const ControlFont& font) const override {
    UseFont(font);
    return fltk::LineHeight();
  }
  raster::Rect PageArea(const raster::Rect& pages) const override {
    constexpr int edge = PagesWidget::PageEdge;
    // The tab strip comes off the top only, the edge off all four sides.
    return {pages.Left + edge, pages.Top + PagesWidget::TabHeight + edge, pages.Right - edge,
            pages.Bottom - edge};
  }
  // The box, the gap and room for the focus frame.
  int ChoiceExtraWidth() const override { return ChoiceWidget::TextLeft + 2; }
  // Leaves 2 pixels above and below the 13 pixel box that ChoiceWidget centres in its height.
  int ChoiceHeight() const override { return 17; }
};

class FltkDialogView;

class DialogWindow : public Fl_Double_Window {
 public:
  DialogWindow(FltkDialogView& view, int w, int h, const char* caption)
      : Fl_Double_Window(w, h, caption), view_(view) {
    end();
  }
  void draw() override {
    fl_rectf(0, 0, w(), h(), ToFlColor(FaceColor));
    draw_children();
  }
  int handle(int event) override;

 private:
  FltkDialogView& view_;
};

// Joins the dialog's model to its widgets. Events come in through ControlHost and go to the model,
// then Refresh() copies the model's state back to the widgets. The window owns the widgets; the
// maps and spins_ hold plain pointers to them, valid only while Run() is at work.
class FltkDialogView : public DialogView, public ControlHost {
 public:
  void Run(Dialog& dialog) override;
  void Close() override;
  void ShowMessage(const std::string& caption, const std::string& text) override;

  void Clicked(DialogControl& control) override;
  void ValueChosen(DialogControl& control, int value) override;
  void PageChosen(DialogControl& pages, DialogControl& page) override;
  void Hovered(DialogControl* control) override;
  const Dialog& Model() const override { return *dialog_; }

  // Enter clicks the focused button, or the default one; Escape clicks the cancel button.
  bool PressButton(ButtonRole role);
  void CloseRequested();

 private:
  void Build();
  // The new widget has no owner until Build() adds it to a group, which then deletes it.
  Fl_Widget* MakeWidget(DialogControl& control);
  void Layout();
  void CommitEdits();
  void Refresh();
  static void ShowHint(void* view);
  static void HideHint(void* view);
  static void PollStop(void* view);
  static void ButtonPressed(Fl_Widget* widget, void* view);

  Dialog* dialog_ = nullptr;
  FltkMetrics metrics_;
  bool closed_ = false;
  std::unique_ptr<DialogWindow> window_;
  std::unique_ptr<HintWindow> hint_;
  // A text display borrows its buffer, so this must outlive the widget that shows it.
  std::unique_ptr<Fl_Text_Buffer> readme_;
  std::map<const DialogControl*, Fl_Widget*> widgets_;
  std::map<const Fl_Widget*, DialogControl*> buttons_;
  std::vector<SpinWidget*> spins_;
  // What ShowHint() reads when its timer fires; null once the pointer has left the control or
  // pressed it.
  DialogControl* hovered_ = nullptr;
};

int DialogWindow::handle(int event) {
  // A key comes as a shortcut after the focused widget has declined it. If no button takes the
  // Enter, the window's usual handling goes on.
  if (event == FL_SHORTCUT && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
    if (view_.PressButton(ButtonRole::Default)) return 1;
  }
  return Fl_Double_Window::handle(event);
}

// Escape does nothing when no cancel button is visible and enabled, while the close button asks
// the dialog itself to close.
void WindowCallback(Fl_Widget*, void* view) {
  auto& self = *static_cast<FltkDialogView*>(view);
  // The toolkit calls this for Escape and for the window manager's close button.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
    self.PressButton(ButtonRole::Cancel);
  } else {
    self.CloseRequested();
  }
}

// Blocks until Close() sets closed_, then takes down all it built, so the same view can run
// another dialog afterwards. The dialog must outlive the call, as the widgets refer to its
// controls.
void FltkDialogView::Run(Dialog& dialog) {
  dialog_ = &dialog;
  closed_ = false;
  fl_open_display();
  Fl::visual(FL_DOUBLE | FL_RGB);
  Fl::background(raster::RedOf(FaceColor), raster::GreenOf(FaceColor), raster::BlueOf(FaceColor));
  Fl::scheme("gtk+");
  // A group left open would take the new window in as a child.
  Fl_Group::current(nullptr);
  window_ = std::make_unique<DialogWindow>(*this, dialog.ClientWidth, dialog.ClientHeight, nullptr);
  window_->copy_label(text::ToUtf8(dialog.Caption).c_str());
  window_->callback(WindowCallback, this);
  // Equal minimum and maximum sizes keep the user from resizing the window; the layout follows the
  // model's size, not the window's.
  window_->size_range(dialog.ClientWidth, dialog.ClientHeight, dialog.ClientWidth,
                      dialog.ClientHeight);
  window_->position((Fl::w() - dialog.ClientWidth) / 2, (Fl::h() - dialog.ClientHeight) / 2);
  // Layout() looks up a widget for each control and throws if one is missing, so Build() has to
  // come first.
  Build();
  Layout();
  Fl_Group::current(nullptr);
  hint_ = std::make_unique<HintWindow>();

  window_->show();
  if (dialog.ActiveControl != nullptr) {
    auto found = widgets_.find(dialog.ActiveControl);
    if (found != widgets_.end()) found->second->take_focus();
  }
  // The timer also wakes Fl::wait(), so a stop request or finished work is noticed without any
  // input.
  Fl::add_timeout(StopPollSeconds, PollStop, this);
  while (!closed_) Fl::wait(1.0);

  // The timers carry a pointer to this view and use the hint and the dialog, so they go before
  // those do.
  Fl::remove_timeout(PollStop, this);
  Fl::remove_timeout(ShowHint, this);
  Fl::remove_timeout(HideHint, this);
  hint_->hide();
  window_->hide();
  Fl::flush();
  hint_.reset();
  widgets_.clear();
  buttons_.clear();
  spins_.clear();
  // Deleting the window deletes its widgets, and a text display still detaches itself from its
  // buffer then. The buffer is therefore released after the window.
  window_.reset();
  readme_.reset();
  dialog_ = nullptr;
}

// Only ends the loop and hides the window. The call may come from within a widget's callback, so
// deleting the widgets is left to Run().
void FltkDialogView::Close() {
  closed_ = true;
  if (window_) window_->hide();
}

void FltkDialogView::ShowMessage(const std::string& caption, const std::string& text) {
  fl_message_title(text::ToUtf8(caption).c_str());
  // fl_alert() takes a printf format; passing the text as an argument shows a '%' in it as it is.
  // The title set above applies to this one box.
  fl_alert("%s", text::ToUtf8(text).c_str());
}

// Parents must come before their children in Controls(). A control whose parent has no widget yet,
// or one that is not a group, is put straight into the window.
void FltkDialogView::Build() {
  for (const auto& control : dialog_->Controls()) {
    Fl_Widget* widget = MakeWidget(*control);
    Fl_Group* parent = window_.get();
    if (control->Parent != nullptr) {
      auto found = widgets_.find(control->Parent);
      if (found != widgets_.end() && found->second->as_group() != nullptr) {
        parent = found->second->as_group();
      }
    }
    parent->add(widget);
    widgets_[control.get()] = widget;
  }
}

Fl_Widget* FltkDialogView::MakeWidget(DialogControl& control) {
  switch (control.Kind) {
    case ControlKind::Frame:
      return new FrameWidget(*this, control);
    case ControlKind::Picture:
      return new PictureWidget(*this, control);
    case ControlKind::Label:
      return new LabelWidget(*this, control);
    case ControlKind::Pages:
      return new PagesWidget(*this, control);
    case ControlKind::Page: {
      auto* page = new Fl_Group(0, 0, 0, 0);
      // Without this the page would stay the current group and collect the widgets made next.
      page->end();
      return page;
    }
    case ControlKind::Panel:
      return new PanelWidget();
    case ControlKind::GroupBox:
      return new GroupBoxWidget(control);
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
      return new ChoiceWidget(*this, control);
    case ControlKind::ColorBox:
      return new ColorBoxWidget(*this, control);
    case ControlKind::SpinEdit: {
      auto* spin = new SpinWidget(*this, control);
      spins_.push_back(spin);
      spin->ShowValue();
      return spin;
    }
    case ControlKind::TextView: {
      readme_ = std::make_unique<Fl_Text_Buffer>();
      readme_->text(ViewText(control.Text).c_str());
      auto* view = new Fl_Text_Display(0, 0, 0, 0);
      view->buffer(readme_.get());
      view->box(FL_FLAT_BOX);
      view->color(FL_WHITE);
      // UseFont() sets the toolkit's current font; fl_font() and fl_size() read back the face and
      // size it chose.
      UseFont(control.Font);
      view->textfont(fl_font());
      view->textsize(fl_size());
      return view;
    }
    case ControlKind::Button: {
      auto* button = new Fl_Button(0, 0, 0, 0);
      button->copy_label(text::ToUtf8(control.Text).c_str());
      UseFont(dialog_->Font);
      button->labelfont(fl_font());
      button->labelsize(fl_size());
      button->callback(ButtonPressed, this);
      buttons_[button] = &control;
      return button;
    }
  }
  // A kind without a case above is shown as a label.
  return new LabelWidget(*this, control);
}

// Brings the widgets in line with the model: place, visibility, enabled state, order and the
// numbers in spin edits. It runs once after Build() and again on each Refresh().
void FltkDialogView::Layout() {
  for (const auto& control : dialog_->Controls()) {
    Fl_Widget* widget = widgets_.at(control.get());
    const raster::Rect place = PlaceControl(*dialog_, *control, metrics_);
    widget->resize(place.Left, place.Top, place.Width(), place.Height());
    bool shown = control->Visible;
    // Every page but the active one is hidden; the active one shows even without its tab.
    if (control->Kind == ControlKind::Page) {
      shown = dialog_->ActivePage(*control->Parent) == control.get();
    }
    // These flags are the widget's own, not its parents', so a control on a hidden page keeps its
    // state for when the page is shown.
    if (shown && !widget->visible()) widget->show();
    if (!shown && widget->visible()) widget->hide();
    if (control->Enabled && !widget->active()) widget->activate();
    if (!control->Enabled && widget->active()) widget->deactivate();
    // A control brought to the front is drawn after, and takes the clicks before, its siblings.
    Fl_Group* parent = widget->parent();
    // A group draws its last child on top, and add() moves a child it already has to the end. Of 5
    // children, one at index 2 moves to index 4; one at index 4 is left alone.
    if (control->OnTop && parent != nullptr && parent->find(widget) != parent->children() - 1) {
      parent->add(widget);
    }
  }
  // This replaces text typed but not yet committed, which is why Clicked() commits the edits
  // before it refreshes.
  for (SpinWidget* spin : spins_) spin->ShowValue();
  window_->redraw();
}

void FltkDialogView::CommitEdits() {
  for (SpinWidget* spin : spins_) spin->Commit();
}

void FltkDialogView::Refresh() {
  // The handler just run may have closed the dialog, which then needs no new layout.
  if (!closed_) Layout();
}

void FltkDialogView::Clicked(DialogControl& control) {
  HideHint(this);
  // Typed numbers must reach the model before the click does. If a field shows 12 and the model
  // holds 10, the click's handler would otherwise work with 10.
  CommitEdits();
  dialog_->Click(control);
  Refresh();
}

void FltkDialogView::ValueChosen(DialogControl& control, int value) {
  dialog_->SetValue(control, value);
  Refresh();
}

void FltkDialogView::PageChosen(DialogControl& pages, DialogControl& page) {
  dialog_->SelectPage(pages, page);
  Refresh();
}

void FltkDialogView::Hovered(DialogControl* control) {
  // Moving to another control cancels the pending hint, so the pause starts over there. A null
  // control means that the pointer left or a button went down.
  Fl::remove_timeout(ShowHint, this);
  HideHint(this);
  hovered_ = control;
  if (control != nullptr && !control->Hint.empty()) {
    // The toolkit counts in seconds: a pause of 500 ms becomes 0.5.
    Fl::add_timeout(dialog_->HintPauseMs / 1000.0, ShowHint, this);
  }
}

void FltkDialogView::ShowHint(void* view) {
  auto& self = *static_cast<FltkDialogView*>(view);
  if (self.hovered_ == nullptr || self.closed_) return;
  // 20 pixels below the pointer, so that the hint does not open right under it.
  self.hint_->ShowText(self.hovered_->Hint, self.dialog_->Font, Fl::event_x_root(),
                       Fl::event_y_root() + 20);
  Fl::add_timeout(HintShownSeconds, HideHint, view);
}

void FltkDialogView::HideHint(void* view) {
  auto& self = *static_cast<FltkDialogView*>(view);
  // Also called directly, before its timer is due. A timer left from a hint shown at 0 s would
  // hide one shown at 3 s after only 2 seconds.
  Fl::remove_timeout(HideHint, view);
  if (self.hint_ && self.hint_->shown()) self.hint_->hide();
}

void FltkDialogView::PollStop(void* view) {
  auto& self = *static_cast<FltkDialogView*>(view);
  // A request to stop the program ends the dialog like its close button.
  if (os::StopRequested()) {
    self.CloseRequested();
    // The timer is not set again, so it asks for the close once.
    return;
  }
  // OnPoll may be unset; when it returns true there is something new to show.
  if (self.dialog_->OnPoll && self.dialog_->OnPoll()) self.Refresh();
  // Counts from the time this call was due, which keeps the pace steady. Run() removes the timer
  // even if OnPoll has closed the dialog.
  Fl::repeat_timeout(StopPollSeconds, PollStop, view);
}

void FltkDialogView::ButtonPressed(Fl_Widget* widget, void* view) {
  auto& self = *static_cast<FltkDialogView*>(view);
  auto found = self.buttons_.find(widget);
  if (found != self.buttons_.end()) self.Clicked(*found->second);
}

bool FltkDialogView::PressButton(ButtonRole role) {
  if (role == ButtonRole::Default) {
    // The focus matters for Enter alone: with the cancel button focused, Enter clicks it, while
    // Escape goes by role. A focus that is null or on another widget is not in the map, and the
    // search below decides.
    auto focused = buttons_.find(Fl::focus());
    if (focused != buttons_.end()) {
      Clicked(*focused->second);
      return true;
    }
  }
  // The map is ordered by widget address, so which of two usable buttons with the same role is
  // clicked does not follow the dialog's order.
  for (const auto& [widget, control] : buttons_) {
    if (control->Role == role && control->Visible && control->Enabled) {
      Clicked(*control);
      return true;
    }
  }
  return false;
}

void FltkDialogView::CloseRequested() {
  // Outside Run() there is no dialog, and the request is dropped.
  if (dialog_ != nullptr) dialog_->Close();
}

}  // namespace

}  // namespace fltk

std::unique_ptr<DialogView> CreateDialogView() { return std::make_unique<fltk::FltkDialogView>(); }

}  // namespace ui
