#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/bitmap24.h"
#include "platform/raster/rect.h"

namespace ui {

// The kinds of control a settings dialog is made of; each toolkit shows them with its own
// widgets.
enum class ControlKind {
  Frame,        // an unfilled rectangle drawn with PenColor
  Picture,      // Picture stretched to the bounds
  Label,        // text; with AutoSize its width and height follow the text
  Pages,        // a tab control; Value is the index of the active page among its pages
  Page,         // a page of Pages; Visible says whether its tab is shown
  Panel,        // raised outer and lowered inner bevel, border width 2
  GroupBox,     // a captioned frame around its children
  RadioButton,  // exclusive among the radio buttons of the same parent
  CheckBox,
  ColorBox,  // a colour picker showing colour names; Value is the colour
  SpinEdit,  // an integer in MinValue..MaxValue
  TextView,  // read-only text with both scroll bars, no border
  Button,
};

enum class TextAlign { Left, Right };
enum class PointerShape { Default, Hand };
enum class ButtonRole { Plain, Default, Cancel };

struct ControlFont {
  std::string Name = "MS Sans Serif";
  int Height = 11;  // pixels
  raster::Color Color = 0;
  bool Underline = false;

  bool operator==(const ControlFont&) const = default;
};

// One control of a dialog, as plain data the handlers read and change. Bounds are in the
// parent's client area; a control that fills its parent ignores them. Texts are bytes as the
// settings hold them (UTF-8 or Windows-1252); "&" marks an accelerator and "&&" shows one "&".
struct DialogControl {
  std::string Name;
  ControlKind Kind = ControlKind::Label;
  DialogControl* Parent = nullptr;  // nullptr: the dialog's client area
  raster::Rect Bounds;
  bool FillParent = false;
  std::string Text;
  std::string Hint;  // shown as a tooltip when not empty
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  int Value = 0;
  int MinValue = 0;
  int MaxValue = 0;
  // Labels: the size follows the text; a right-aligned one keeps its right edge.
  bool AutoSize = false;
  TextAlign Align = TextAlign::Left;
  bool Transparent = false;  // labels: what lies below shows around the text
  // Labels: starts at least a space after this label's text, so a font wider than the one the
  // positions were made for cannot run the two texts together.
  const DialogControl* After = nullptr;
  ControlFont Font;
  PointerShape Cursor = PointerShape::Default;
  raster::Color PenColor = 0;
  std::shared_ptr<const raster::Bitmap24> Picture;
  // Drawn over the windowless controls (frames, pictures, labels) of its parent.
  bool OnTop = false;
  ButtonRole Role = ButtonRole::Plain;
  std::function<void()> OnClick;
};

class Dialog;

// What shows a dialog with a toolkit's widgets. Between two handlers the dialog's controls are
// the truth: a view reports the user's input through Dialog::Click, SetValue and SelectPage,
// and shows the controls anew after each of them.
class DialogView {
 public:
  virtual ~DialogView() = default;
  // Shows the dialog and serves it until it is closed.
  virtual void Run(Dialog& dialog) = 0;
  // Ends Run soon; called on the dialog's own thread, from a handler.
  virtual void Close() = 0;
  // A modal message box with an OK button over the dialog.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
};

// The toolkit's view of this platform.
std::unique_ptr<DialogView> CreateDialogView();

// A dialog window: a caption, a client area of a fixed size and a tree of controls.
class Dialog {
 public:
  explicit Dialog(std::unique_ptr<DialogView> view);
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  std::string Caption;
  int ClientWidth = 0;
  int ClientHeight = 0;
  ControlFont Font;
  int HintPauseMs = 500;
  // Has the keyboard focus when the dialog opens.
  DialogControl* ActiveControl = nullptr;
  // Runs once, before the dialog is first shown.
  std::function<void()> OnShow;
  // Asked a few times a second while the dialog is shown, for work finished elsewhere; true
  // when it changed controls, which the view then shows anew.
  std::function<bool()> OnPoll;

  // Adds a control after the existing ones; its address stays valid for the dialog's life.
  DialogControl& Add(DialogControl control);
  const std::vector<std::unique_ptr<DialogControl>>& Controls() const { return controls_; }
  DialogControl* Find(const std::string& name) const;
  // The children of parent (nullptr: the top-level controls) in the order they were added.
  std::vector<DialogControl*> ChildrenOf(const DialogControl* parent) const;
  // The pages of a Pages control and the one shown.
  std::vector<DialogControl*> PagesOf(const DialogControl& pages) const;
  DialogControl* ActivePage(const DialogControl& pages) const;

  // The user's input. Click toggles a check box, checks a radio button and unchecks its
  // siblings, then runs OnClick; a disabled or hidden control ignores it.
  void Click(DialogControl& control);
  // A spin edit keeps the value within its range; a colour box takes any colour.
  void SetValue(DialogControl& control, int value);
  void SelectPage(DialogControl& pages, const DialogControl& page);

  // Runs OnShow, then shows the dialog and returns when it is closed.
  void Execute();
  void Close();
  bool Closed() const { return closed_; }
  void ShowMessage(const std::string& text);

 private:
  std::unique_ptr<DialogView> view_;
  std::vector<std::unique_ptr<DialogControl>> controls_;
  bool closed_ = false;
};

// A spin edit's value brought into its range (none when MinValue = MaxValue).
int ClampToRange(const DialogControl& spinEdit, int value);

struct NamedColor {
  const char* Name;
  raster::Color Color;
};
// The colours a colour box offers, with their names.
const std::vector<NamedColor>& StandardColors();
// The name a colour box shows for a colour: its standard name, or "Custom".
std::string ColorName(raster::Color color);

}  // namespace ui
