/*
 * Holds the toolkit-independent behaviour of a settings dialog: its tree of controls, what user
 * input does to them, and the dialog's opening and closing. A DialogView shows the controls and
 * reports input through Click, SetValue and SelectPage, which update the control data. The tree is
 * a flat list in which each control names its parent, so child and page lookups filter that list
 * in the order of adding. Execute and Close share closed_, which tells whether the dialog still
 * has to run.
 */
#include "platform/ui/dialog.h"

#include <algorithm>

namespace ui {

Dialog::Dialog(std::unique_ptr<DialogView> view) : view_(std::move(view)) {}

Dialog::~Dialog() = default;

DialogControl& Dialog::Add(DialogControl control) {
  // Each control has its own allocation, so pointers such as Parent and After stay valid when the
  // list grows.
  controls_.push_back(std::make_unique<DialogControl>(std::move(control)));
  return *controls_.back();
}

DialogControl* Dialog::Find(const std::string& name) const {
  for (const auto& control : controls_) {
    // With duplicate names the control added first wins.
    if (control->Name == name) return control.get();
  }
  return nullptr;
}

std::vector<DialogControl*> Dialog::ChildrenOf(const DialogControl* parent) const {
  std::vector<DialogControl*> children;
  for (const auto& control : controls_) {
    if (control->Parent == parent) children.push_back(control.get());
  }
  return children;
}

std::vector<DialogControl*> Dialog::PagesOf(const DialogControl& pages) const {
  std::vector<DialogControl*> result = ChildrenOf(&pages);
  std::erase_if(result, [](const DialogControl* c) { return c->Kind != ControlKind::Page; });
  return result;
}

DialogControl* Dialog::ActivePage(const DialogControl& pages) const {
  std::vector<DialogControl*> all = PagesOf(pages);
  // An index outside the pages, or a control without pages, gives no active page.
  if (pages.Value < 0 || pages.Value >= static_cast<int>(all.size())) return nullptr;
  return all[pages.Value];
}

void Dialog::Click(DialogControl& control) {
  if (!control.Enabled || !control.Visible) return;
  if (control.Kind == ControlKind::CheckBox) control.Checked = !control.Checked;
  if (control.Kind == ControlKind::RadioButton) {
    // Clears the whole group first and then checks the clicked one, so clicking a checked button
    // leaves it checked.
    for (DialogControl* sibling : ChildrenOf(control.Parent)) {
      if (sibling->Kind == ControlKind::RadioButton) sibling->Checked = false;
    }
    control.Checked = true;
  }
  // Runs last, so the handler sees the new state.
  if (control.OnClick) control.OnClick();
}

void Dialog::SetValue(DialogControl& control, int value) {
  control.Value = control.Kind == ControlKind::SpinEdit ? ClampToRange(control, value) : value;
}

void Dialog::SelectPage(DialogControl& pages, const DialogControl& page) {
  std::vector<DialogControl*> all = PagesOf(pages);
  // The index also counts pages whose tab is hidden, matching how ActivePage reads Value. A page
  // of another control changes nothing.
  auto found = std::find(all.begin(), all.end(), &page);
  if (found != all.end()) pages.Value = static_cast<int>(found - all.begin());
}

void Dialog::Execute() {
  // Reset here so that the same dialog can be executed again.
  closed_ = false;
  if (OnShow) OnShow();
  // OnShow may already have closed the dialog.
  if (!closed_) view_->Run(*this);
  // Covers a view whose Run returned without Close having been called.
  closed_ = true;
}

void Dialog::Close() {
  if (closed_) return;
  // Set before the view is told, so a nested Close returns at once.
  closed_ = true;
  view_->Close();
}

void Dialog::ShowMessage(const std::string& text) { view_->ShowMessage(Caption, text); }

int ClampToRange(const DialogControl& spinEdit, int value) {
  // Equal bounds mean no limit. With a range of 1 to 10, a value of 15 becomes 10.
  if (spinEdit.MinValue == spinEdit.MaxValue) return value;
  return std::clamp(value, spinEdit.MinValue, spinEdit.MaxValue);
}

const std::vector<NamedColor>& StandardColors() {
  // Values are 0xBBGGRR with red in the lowest byte, so Red is 0x0000FF.
  static const std::vector<NamedColor> colors = {
      {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
      {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
      {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
      {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
  };
  return colors;
}

std::string ColorName(raster::Color color) {
  for (const NamedColor& named : StandardColors()) {
    // Needs an exact match: 0x0000FE is already "Custom".
    if (named.Color == color) return named.Name;
  }
  return "Custom";
}

}  // namespace ui
