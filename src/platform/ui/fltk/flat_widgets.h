#pragma once

#include <FL/Fl_Group.H>
#include <FL/Fl_Int_Input.H>
#include <FL/Fl_Widget.H>

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace ui::fltk {

// What the widgets report to the view that made them.
class ControlHost {
 public:
  virtual ~ControlHost() = default;
  virtual void Clicked(DialogControl& control) = 0;
  virtual void ValueChosen(DialogControl& control, int value) = 0;
  virtual void PageChosen(DialogControl& pages, DialogControl& page) = 0;
  // The pointer rests on the control now (nullptr: on none).
  virtual void Hovered(DialogControl* control) = 0;
  virtual const Dialog& Model() const = 0;
};

// A widget that shows one control and reads what it shows from the control at every paint:
// hover, hand cursor and clicks are handled here for all kinds.
class ControlWidget : public Fl_Widget {
 public:
  ControlWidget(ControlHost& host, DialogControl& control);
  int handle(int event) override;

 protected:
  bool Clickable() const;
  // Takes part in keyboard focus (check boxes and radio buttons).
  virtual bool Focusable() const { return false; }

  ControlHost& host_;
  DialogControl& control_;
};

// An unfilled rectangle.
class FrameWidget : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;
  void draw() override;
};

// A picture stretched to the widget.
class PictureWidget : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;
  void draw() override;

 private:
  std::vector<unsigned char> pixels_;  // RGB, stretched to the widget's size
  const raster::Bitmap24* source_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

class LabelWidget : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;
  void draw() override;
};

// A flat check box or radio button: a white square or circle with the grey border.
class ChoiceWidget : public ControlWidget {
 public:
  ChoiceWidget(ControlHost& host, DialogControl& control);
  void draw() override;
  // Where the text starts: after the box and a gap.
  static constexpr int TextLeft = 13 + 4;

 protected:
  bool Focusable() const override { return true; }
};

// A flat colour picker: the colour's box and name, a list of the named colours on click.
class ColorBoxWidget : public ControlWidget {
 public:
  using ControlWidget::ControlWidget;
  void draw() override;
  int handle(int event) override;

 private:
  void Pick();
};

// A flat integer spin edit: a text field and up and down arrows.
class SpinWidget : public Fl_Group {
 public:
  SpinWidget(ControlHost& host, DialogControl& control);
  void draw() override;
  int handle(int event) override;
  // Shows the control's value in the field.
  void ShowValue();
  // Hands what was typed to the control; text that is no number leaves its value.
  void Commit();

 private:
  void Step(int delta);
  static void Typed(Fl_Widget* widget, void* spin);

  ControlHost& host_;
  DialogControl& control_;
  Fl_Int_Input* field_;
};

// A group box: the grey frame with its caption on the top edge.
class GroupBoxWidget : public Fl_Group {
 public:
  explicit GroupBoxWidget(DialogControl& control);
  void draw() override;

 private:
  DialogControl& control_;
};

// The panel that fills a page: raised outer and lowered inner bevel around a border of 2.
class PanelWidget : public Fl_Group {
 public:
  PanelWidget();
  void draw() override;
};

// A tab control: a tab for every page whose tab is visible, the active page below them.
class PagesWidget : public Fl_Group {
 public:
  PagesWidget(ControlHost& host, DialogControl& control);
  void draw() override;
  int handle(int event) override;
  // The pages lie below the tabs, PageEdge inside the frame on every side.
  static constexpr int TabHeight = 20;
  static constexpr int PageEdge = 4;

 private:
  struct Tab {
    DialogControl* Page;
    int Left;
    int Right;
  };
  std::vector<Tab> Tabs() const;

  ControlHost& host_;
  DialogControl& control_;
};

}  // namespace ui::fltk
