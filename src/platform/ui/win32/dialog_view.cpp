// The settings dialog with native Win32 controls at the dialog's pixel positions. Frames,
// pictures, labels and group boxes have no window: the window beneath them paints them.
#include "platform/os/win32/windows_api.h"
// commctrl.h needs the types of windows.h.
#include <commctrl.h>

#include <charconv>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_layout.h"
#include "platform/ui/win32/dialog_drawing.h"
#include "platform/ui/win32/dpi_awareness.h"
#include "platform/ui/win32/window_thread.h"

namespace ui {

namespace win32 {

namespace {

constexpr wchar_t DialogClass[] = L"VandriSettingsDialog";
constexpr wchar_t PanelClass[] = L"VandriSettingsPanel";
// The control at index i gets the id 100 + i, which ControlById turns back into the index. The ids
// start above IDOK and IDCANCEL, so that WM_COMMAND can tell them apart.
constexpr int FirstControlId = 100;
// The dialog asks for work finished elsewhere (OnPoll) this often.
constexpr UINT_PTR kPollTimer = 1;
// In milliseconds, so about ten polls a second.
constexpr UINT kPollMs = 100;
constexpr int ChoiceHeight = 17;
// A combo box's window height includes its dropped list, so this is the room for both, not the
// height of the closed box.
constexpr int ColorListHeight = 220;

// These kinds get no entry in natives_. Build skips them, Paint draws them and GraphicAt finds
// them under the pointer.
bool IsGraphic(ControlKind kind) {
  return kind == ControlKind::Frame || kind == ControlKind::Picture || kind == ControlKind::Label ||
         kind == ControlKind::GroupBox;
}

class Win32DialogView;

// Answers the layout's questions about sizes with real font and system measures. It keeps a
// reference to the view's font cache, so it must not outlive the view.
class Win32Metrics : public DialogMetrics {
 public:
  explicit Win32Metrics(FontCache& fonts) : fonts_(fonts) {}
  int TextWidth(const ControlFont& font, const std::string& text) const override {
    return MeasureText(fonts_, font, text).cx;
  }
  int LineHeight(const ControlFont& font) const override {
    // The empty string is enough, because MeasureText takes the height from the font.
    return MeasureText(fonts_, font, "").cy;
  }
  raster::Rect PageArea(const raster::Rect& pages) const override {
    // With the starting insets, pages from 10,10 to 210,160 leave a page area from 14,34 to
    // 206,156.
    return {pages.Left + pageInsets.left, pages.Top + pageInsets.top,
            pages.Right - pageInsets.right, pages.Bottom - pageInsets.bottom};
  }
  int ChoiceExtraWidth() const override { return GetSystemMetrics(SM_CXMENUCHECK) + 8; }
  // The qualifier is needed: inside the class the plain name means this method, not the constant.
  int ChoiceHeight() const override { return win32::ChoiceHeight; }

  // What the tab control keeps around its pages, measured once it exists.
  RECT pageInsets{4, 24, 4, 4};

 private:
  FontCache& fonts_;
};

// Keeps native windows in step with a Dialog, which holds the real state. Window messages arrive
// in Handle, which passes clicks and new values to the dialog; Refresh then copies the dialog's
// state back into the windows. A native control therefore never decides its own check mark or
// number. All of it runs on the thread that called Run.
class Win32DialogView : public DialogView {
 public:
  Win32DialogView() : metrics_(fonts_) {}
  void Run(Dialog& dialog) override;
  void Close() override;
  void ShowMessage(const std::string& caption, const std::string& text) override;

  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // The windows made for one control. The map's key is a const pointer, so Control keeps the
  // writable one that the dialog's methods need.
  struct Native {
    DialogControl* Control = nullptr;
    HWND Window = nullptr;
    HWND Spinner = nullptr;  // the arrows of a spin edit
  };

  void Build();
  void Refresh();
  void UpdateTabs();
  void UpdateColorBox(DialogControl& control, HWND box);
  void UpdateHints();
  void Paint(HWND window);

  raster::Rect Place(const DialogControl& control) const {
    return PlaceControl(*dialog_, control, metrics_);
  }
  // The panel whose window holds the control, nullptr for the dialog's own window.
  const DialogControl* HostOf(const DialogControl& control) const;
  HWND HostWindow(const DialogControl& control) const;
  // The place in the host window's client coordinates.
  raster::Rect PlaceInHost(const DialogControl& control) const;
  // The control and every parent visible; a page only while it is the active one.
  bool Shown(const DialogControl& control) const;
  bool EnabledDeep(const DialogControl& control) const;
  // The topmost windowless control of the host under the point that takes the pointer.
  DialogControl* GraphicAt(HWND host, int x, int y) const;
  DialogControl* ControlById(int id) const;

  void Clicked(DialogControl& control);
  void ValueChosen(DialogControl& control, int value);
  void CommitEdit(DialogControl& control);
  void CommitEdits();
  bool PressButton(ButtonRole role);
  // The push button Enter presses: the focused one, else the dialog's default button.
  const Native* EnterButton() const;
  // Gives the default button's frame to the button Enter presses, as a dialog does when the
  // focus moves.
  void MarkEnterButton();

  // Set for the length of Run and null before the first one. Handlers that may run outside that
  // time test it first.
  Dialog* dialog_ = nullptr;
  // Declared before metrics_, whose constructor takes a reference to it. Run destroys the windows
  // before the cache can delete the fonts they were given.
  FontCache fonts_;
  Win32Metrics metrics_;
  // Ends the message loop in Run and turns later calls of Refresh into no-ops.
  bool closed_ = false;
  HWND main_ = nullptr;
  HWND tabs_ = nullptr;
  HWND tips_ = nullptr;
  DialogControl* pagesControl_ = nullptr;
  // Indexed like the native tabs, so a tab number from the system leads straight to its page.
  std::vector<DialogControl*> tabPages_;  // the page of each tab shown
  std::map<const DialogControl*, Native> natives_;
  // The window and id under which each hint was registered; the tooltip needs both to remove it
  // again.
  std::vector<std::pair<HWND, UINT_PTR>> tools_;
};

// Serves the main window and the panels alike. CreateWindowExW passes the view as its last
// argument, and WM_NCCREATE stores it in the window; messages that come before that find no view
// and get the default handling.
LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* view = reinterpret_cast<Win32DialogView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // No exception may cross the window procedure back into the system.
  try {
    if (view != nullptr) return view->Handle(window, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterClasses() {
  // A window class is registered once per process, while Run may be called again for further
  // dialogs.
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = DialogProc;
  windowClass.hInstance = Instance();
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = DialogClass;
  RegisterClassExW(&windowClass);
  windowClass.lpszClassName = PanelClass;
  RegisterClassExW(&windowClass);
  registered = true;
}

const DialogControl* Win32DialogView::HostOf(const DialogControl& control) const {
  // The search starts at the parent, so a panel is not its own host. Pages and other parents are
  // passed over because they hold no child windows here.
  for (const DialogControl* parent = control.Parent; parent != nullptr; parent = parent->Parent) {
    if (parent->Kind == ControlKind::Panel) return parent;
  }
  return nullptr;
}

HWND Win32DialogView::HostWindow(const DialogControl& control) const {
  const DialogControl* host = HostOf(control);
  // A panel must already be in natives_ when a control inside it asks for its window, or at()
  // throws. In Build this means that a panel has to come before its contents in Controls().
  return host == nullptr ? main_ : natives_.at(host).Window;
}

raster::Rect Win32DialogView::PlaceInHost(const DialogControl& control) const {
  const raster::Rect place = Place(control);
  const DialogControl* host = HostOf(control);
  if (host == nullptr) return place;
  const raster::Rect origin = Place(*host);
  // Child windows and mouse positions count from the host's corner: with a panel at 100,50 a
  // control at 110,70 gets 10,20.
  return place.Translated(-origin.Left, -origin.Top);
}

bool Win32DialogView::Shown(const DialogControl& control) const {
  for (const DialogControl* c = &control; c != nullptr; c = c->Parent) {
    // A page's own Visible flag is not read here; it decides in UpdateTabs whether the page has a
    // tab. A page needs a parent, since the parent is asked for the active page.
    if (c->Kind == ControlKind::Page) {
      if (dialog_->ActivePage(*c->Parent) != c) return false;
    } else if (!c->Visible) {
      return false;
    }
  }
  return true;
}

// Windowless controls have no enabled state of their own in the system, so Paint uses this to grey
// a label inside a disabled parent.
bool Win32DialogView::EnabledDeep(const DialogControl& control) const {
  for (const DialogControl* c = &control; c != nullptr; c = c->Parent) {
    if (!c->Enabled) return false;
  }
  return true;
}

DialogControl* Win32DialogView::ControlById(int id) const {
  const auto& all = dialog_->Controls();
  const int index = id - FirstControlId;
  // Ids that belong to no control give nullptr: IDOK is 1 and leads to index -99.
  if (index < 0 || index >= static_cast<int>(all.size())) return nullptr;
  return all[index].get();
}

DialogControl* Win32DialogView::GraphicAt(HWND host, int x, int y) const {
  DialogControl* found = nullptr;
  bool foundOnTop = false;
  for (const auto& control : dialog_->Controls()) {
    if (!IsGraphic(control->Kind) || HostWindow(*control) != host || !Shown(*control)) continue;
    // Purely decorative controls let the pointer through, so a frame drawn over a clickable
    // picture does not block it.
    const bool takesPointer =
        control->OnClick || !control->Hint.empty() || control->Cursor == PointerShape::Hand;
    if (!takesPointer || !PlaceInHost(*control).Contains(x, y)) continue;
    // Later controls lie above earlier ones; a control on top lies above them all.
    if (found == nullptr || control->OnTop || !foundOnTop) {
      found = control.get();
      foundOnTop = control->OnTop;
    }
  }
  return found;
}

// Shows the dialog and returns only when it is closed. It runs its own message loop instead of the
// system's modal one, so the keyboard handling and the default button are looked after here.
void Win32DialogView::Run(Dialog& dialog) {
  // The layout is in 96-DPI pixels: the system scales the whole dialog on high-DPI monitors.
  const DpiUnawareScope unaware;
  dialog_ = &dialog;
  closed_ = false;
  INITCOMMONCONTROLSEX classes{
      sizeof(classes), ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  RegisterClasses();

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, dialog.ClientWidth, dialog.ClientHeight};
  // The dialog gives the size of its client area; this adds the caption and borders around it. The
  // frame's left and top may become negative, which is why width and height are taken as
  // differences.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  main_ = CreateWindowExW(exStyle, DialogClass, Wide(dialog.Caption).c_str(), style,
                          (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                          (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                          nullptr, Instance(), this);
  if (main_ == nullptr) return;
  // The window is still hidden here. Build creates the child windows without showing them and
  // Refresh places and shows them, so the dialog first appears complete.
  Build();
  Refresh();
  SetTimer(main_, kPollTimer, kPollMs, nullptr);
  ShowWindow(main_, SW_SHOW);
  SetForegroundWindow(main_);
  if (dialog.ActiveControl != nullptr) {
    auto found = natives_.find(dialog.ActiveControl);
    // Pages and windowless controls have no entry and cannot take the focus; the focus then stays
    // where the system put it.
    if (found != natives_.end()) SetFocus(found->second.Window);
  }
  MarkEnterButton();

  MSG message;
  HWND focus = GetFocus();
  // GetMessageW gives 0 for WM_QUIT and -1 on failure; both end the loop, as Close does.
  while (!closed_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    // This handles Tab, the arrow keys, Enter and Escape, and dispatches the messages it accepts.
    // Those must not be dispatched a second time.
    if (!IsDialogMessageW(main_, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Any message may have moved the focus, so it is compared after each one and the button frames
    // are redone only on a change.
    if (GetFocus() != focus) {
      focus = GetFocus();
      MarkEnterButton();
    }
  }
  // Destroys the child windows, the tooltip and the timer as well. The stored handles are dead
  // after this, so they are cleared before the view can be used again.
  DestroyWindow(main_);
  main_ = nullptr;
  tabs_ = nullptr;
  tips_ = nullptr;
  natives_.clear();
  tools_.clear();
  dialog_ = nullptr;
}

// Only marks and hides the dialog, because it may be called from inside a click handler that still
// works with the controls. Run destroys the windows once the loop has ended. The wake-up goes to
// the calling thread, which must be the one in Run.
void Win32DialogView::Close() {
  closed_ = true;
  if (main_ != nullptr) ShowWindow(main_, SW_HIDE);
  // Wakes the loop so that it sees the dialog closed.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void Win32DialogView::ShowMessage(const std::string& caption, const std::string& text) {
  // With the dialog as owner, it takes no input until the message is dismissed.
  MessageBoxW(main_, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | MB_ICONWARNING);
}

// Creates a hidden window for each control that needs one, in the order of Controls(), which also
// sets the ids and the Tab order among siblings. Positions and texts are first values; Refresh
// sets the changing state afterwards.
void Win32DialogView::Build() {
  const auto& all = dialog_->Controls();
  HFONT dialogFont = fonts_.Get(dialog_->Font);
  for (std::size_t i = 0; i < all.size(); ++i) {
    DialogControl& control = *all[i];
    if (IsGraphic(control.Kind) || control.Kind == ControlKind::Page) continue;
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(FirstControlId + i));
    // Panels are children of the main window even if their parent is another control, so their
    // place is taken in dialog coordinates.
    HWND parent = control.Kind == ControlKind::Panel ? main_ : HostWindow(control);
    const raster::Rect place =
        control.Kind == ControlKind::Panel ? Place(control) : PlaceInHost(control);
    auto make = [&](DWORD exStyle, const wchar_t* windowClass, const std::wstring& text,
                    DWORD style, int height) {
      // The last argument matters for panels, whose DialogProc reads the view from it; the
      // system's own classes do not use it.
      HWND made = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | style, place.Left,
                                  place.Top, place.Width(), height, parent, id, Instance(), this);
      SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), FALSE);
      return made;
    };
    Native native;
    native.Control = &control;
    switch (control.Kind) {
      case ControlKind::Pages:
        native.Window = make(0, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS | WS_TABSTOP, place.Height());
        tabs_ = native.Window;
        pagesControl_ = &control;
        {
          // The room the tabs and the frame take, measured with a tab in place.
          TCITEMW item{};
          item.mask = TCIF_TEXT;
          wchar_t sample[] = L"Options";
          item.pszText = sample;
          SendMessageW(tabs_, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
          RECT area{0, 0, place.Width(), place.Height()};
          SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
          // The adjusted rectangle becomes four distances: a control of 400 by 300 with a page
          // area from 4,24 to 396,296 gives 4, 24, 4, 4. Layout after this point uses the measured
          // values.
          metrics_.pageInsets = {area.left, area.top, place.Width() - area.right,
                                 place.Height() - area.bottom};
          // The sample tab has to go, since UpdateTabs expects only its own tabs.
          SendMessageW(tabs_, TCM_DELETEALLITEMS, 0, 0);
        }
        break;
      case ControlKind::Panel:
        native.Window = make(WS_EX_CONTROLPARENT, PanelClass, L"",
                             WS_CLIPCHILDREN | WS_CLIPSIBLINGS, place.Height());
        // Raises the panel above its siblings, so it covers them where they overlap.
        SetWindowPos(native.Window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        break;
      case ControlKind::RadioButton:
        native.Window =
            make(0, L"BUTTON", Wide(control.Text), BS_RADIOBUTTON | WS_TABSTOP, place.Height());
        break;
      case ControlKind::CheckBox:
        native.Window =
            make(0, L"BUTTON", Wide(control.Text), BS_CHECKBOX | WS_TABSTOP, place.Height());
        break;
      case ControlKind::Button:
        native.Window = make(
            0, L"BUTTON", Wide(control.Text),
            WS_TABSTOP | (control.Role == ButtonRole::Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
            place.Height());
        break;
      case ControlKind::ColorBox:
        native.Window =
            make(0, L"COMBOBOX", L"",
                 CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
                 ColorListHeight);
        break;
      case ControlKind::SpinEdit:
        native.Window = make(WS_EX_CLIENTEDGE, L"EDIT", L"", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP,
                             place.Height());
        native.Spinner =
            CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0,
                            0, 0, parent, nullptr, Instance(), nullptr);
        SendMessageW(native.Spinner, UDM_SETBUDDY, reinterpret_cast<WPARAM>(native.Window), 0);
        SendMessageW(native.Spinner, UDM_SETRANGE32, control.MinValue, control.MaxValue);
        break;
      case ControlKind::TextView: {
        std::wstring text;
        // An edit control breaks lines only at CR LF.
        for (wchar_t c : Wide(control.Text)) {
          // "a\nb" becomes "a\r\nb", while a line end that already has its CR is left as it is.
          if (c == L'\n' && (text.empty() || text.back() != L'\r')) text += L'\r';
          text += c;
        }
        native.Window = make(0, L"EDIT", text,
                             ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
                                 WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                             place.Height());
        // Replaces the dialog font that make has just set with the control's own.
        SendMessageW(native.Window, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Get(control.Font)),
                     FALSE);
        break;
      }
      default:
        break;
    }
    // A kind without a case above is stored with a null window, which Refresh skips.
    natives_[&control] = native;
  }
  tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, main_, nullptr, Instance(), nullptr);
}

void Win32DialogView::UpdateTabs() {
  if (tabs_ == nullptr) return;
  std::vector<DialogControl*> shown;
  for (DialogControl* page : dialog_->PagesOf(*pagesControl_)) {
    if (page->Visible) shown.push_back(page);
  }
  // Rebuilds the tabs only if the set or order of visible pages has changed, as Refresh comes here
  // after every click and a rebuild would make the tabs flicker.
  if (shown != tabPages_) {
    SendMessageW(tabs_, TCM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      std::wstring text = Wide(shown[i]->Text);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text.data();
      SendMessageW(tabs_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    tabPages_ = shown;
  }
  const DialogControl* active = dialog_->ActivePage(*pagesControl_);
  int selected = -1;
  for (std::size_t i = 0; i < tabPages_.size(); ++i) {
    if (tabPages_[i] == active) selected = static_cast<int>(i);
  }
  // Setting the tab by message sends no TCN_SELCHANGE, so this does not come back as a user's
  // choice. With no active page among the tabs, -1 selects none.
  SendMessageW(tabs_, TCM_SETCURSEL, selected, 0);
}

void Win32DialogView::UpdateColorBox(DialogControl& control, HWND box) {
  std::vector<NamedColor> entries = StandardColors();
  const auto current = static_cast<raster::Color>(control.Value);
  // A colour without a name gets an extra last entry, so that the box can show it.
  if (ColorName(current) == "Custom") entries.push_back({"Custom", current});
  const auto count = static_cast<std::size_t>(SendMessageW(box, CB_GETCOUNT, 0, 0));
  // Comparing the count and the last colour is enough to notice a changed custom colour: the count
  // stays the same, but the last entry differs. In an empty box the counts already differ, so
  // count - 1 is not evaluated.
  if (count != entries.size() || static_cast<raster::Color>(SendMessageW(
                                     box, CB_GETITEMDATA, count - 1, 0)) != entries.back().Color) {
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const NamedColor& entry : entries) {
      const LRESULT index =
          SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry.Name).c_str()));
      // The item data carries the colour: PaintColorEntry paints from it and WM_COMMAND reads the
      // chosen value from it.
      SendMessageW(box, CB_SETITEMDATA, index, entry.Color);
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].Color == current) SendMessageW(box, CB_SETCURSEL, i, 0);
  }
}

// Removes all hints and registers those of the shown controls again. A windowless control's hint
// is tied to a rectangle in its host, so it would otherwise stay active after its page was left.
void Win32DialogView::UpdateHints() {
  if (tips_ == nullptr) return;
  for (const auto& [window, id] : tools_) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = window;
    tool.uId = id;
    SendMessageW(tips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  tools_.clear();
  const auto& all = dialog_->Controls();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const DialogControl& control = *all[i];
    if (control.Hint.empty() || !Shown(control)) continue;
    std::wstring text = Wide(control.Hint);
    TTTOOLINFOW tool{};
    // This size leaves out the newest field of the structure, so older common controls accept it
    // too.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // The tooltip watches the window's mouse messages itself; the loop in Run need not relay them.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = HostWindow(control);
    tool.lpszText = text.data();
    auto native = natives_.find(&control);
    if (native != natives_.end() && native->second.Window != nullptr) {
      // With this flag the id is the control's window handle and no rectangle is needed.
      // Windowless controls use a number and their place in the host instead.
      tool.uFlags |= TTF_IDISHWND;
      tool.uId = reinterpret_cast<UINT_PTR>(native->second.Window);
    } else {
      tool.uId = FirstControlId + i;
      const raster::Rect place = PlaceInHost(control);
      tool.rect = {place.Left, place.Top, place.Right, place.Bottom};
    }
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    tools_.emplace_back(tool.hwnd, tool.uId);
  }
  SendMessageW(tips_, TTM_SETDELAYTIME, TTDT_INITIAL, dialog_->HintPauseMs);
}

// Copies the dialog's whole state into the windows; it is called after every change instead of
// tracking what changed. A click may have closed the dialog, in which case there is nothing left
// to update.
void Win32DialogView::Refresh() {
  if (closed_ || main_ == nullptr) return;
  UpdateTabs();
  for (const auto& [control, native] : natives_) {
    HWND window = native.Window;
    if (window == nullptr) continue;
    const raster::Rect place =
        control->Kind == ControlKind::Panel ? Place(*control) : PlaceInHost(*control);
    // The control's own height would leave the color box no room for its dropped list.
    const int height = control->Kind == ControlKind::ColorBox ? ColorListHeight : place.Height();
    SetWindowPos(window, nullptr, place.Left, place.Top, place.Width(), height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (native.Spinner != nullptr) {
      // The arrows sit inside the right edge of the edit field and narrow it. Resizing the field
      // undoes this, so they are attached again.
      SendMessageW(native.Spinner, UDM_SETBUDDY, reinterpret_cast<WPARAM>(window), 0);
    }
    const bool shown = Shown(*control);
    ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
    if (native.Spinner != nullptr) ShowWindow(native.Spinner, shown ? SW_SHOWNA : SW_HIDE);
    EnableWindow(window, control->Enabled ? TRUE : FALSE);
    switch (control->Kind) {
      case ControlKind::CheckBox:
      case ControlKind::RadioButton:
        SendMessageW(window, BM_SETCHECK, control->Checked ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      case ControlKind::SpinEdit: {
        const std::wstring value = std::to_wstring(control->Value);
        wchar_t shown_text[32] = {};
        GetWindowTextW(window, shown_text, 32);
        // Writing the same text again would move the caret to the start. Text that was refused as
        // a number differs from the value and is replaced by it here.
        if (value != shown_text) SetWindowTextW(window, value.c_str());
        break;
      }
      case ControlKind::ColorBox:
        UpdateColorBox(*native.Control, window);
        break;
      default:
        break;
    }
  }
  UpdateHints();
  // Windowless controls have no window to invalidate, so the dialog and its children are all
  // redrawn.
  RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32DialogView::Paint(HWND window) {
  PAINTSTRUCT paint;
  // BeginPaint also marks the area as painted; without it the system would keep sending WM_PAINT.
  HDC screen = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  // Drawn off screen first, so the banner and the labels over it never flicker.
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP buffer = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ oldBitmap = SelectObject(dc, buffer);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (window != main_) PaintPanelFrame(dc, client);
  // Plain controls first, then those on top, each group in list order. GraphicAt follows the same
  // order, so a click reaches the control that is seen uppermost.
  for (bool onTop : {false, true}) {
    for (const auto& control : dialog_->Controls()) {
      if (!IsGraphic(control->Kind) || control->OnTop != onTop) continue;
      if (HostWindow(*control) != window || !Shown(*control)) continue;
      PaintGraphicControl(dc, fonts_, *control, PlaceInHost(*control), EnabledDeep(*control));
    }
  }
  BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while it is selected, so the old one goes back first.
  SelectObject(dc, oldBitmap);
  DeleteObject(buffer);
  DeleteDC(dc);
  EndPaint(window, &paint);
}

void Win32DialogView::Clicked(DialogControl& control) {
  // Enter presses a button without moving the focus, so a number still being typed has not been
  // stored yet. It must reach the dialog before the click is acted on.
  CommitEdits();
  dialog_->Click(control);
  Refresh();
}

void Win32DialogView::ValueChosen(DialogControl& control, int value) {
  dialog_->SetValue(control, value);
  Refresh();
}

void Win32DialogView::CommitEdit(DialogControl& control) {
  auto native = natives_.find(&control);
  if (native == natives_.end()) return;
  wchar_t typed[32] = {};
  GetWindowTextW(native->second.Window, typed, 32);
  std::string digits;
  for (const wchar_t* c = typed; *c != 0; ++c) digits += static_cast<char>(*c);
  int value = 0;
  auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Text that is no number leaves the value as it was.
  if (error == std::errc() && stop == digits.data() + digits.size()) {
    dialog_->SetValue(control, value);
  }
}

void Win32DialogView::CommitEdits() {
  for (const auto& control : dialog_->Controls()) {
    if (control->Kind == ControlKind::SpinEdit) CommitEdit(*control);
  }
}

// Presses the first visible and enabled button of the role and stops there, so one key gives at
// most one click. Without such a button nothing happens and the result is false.
bool Win32DialogView::PressButton(ButtonRole role) {
  for (const auto& control : dialog_->Controls()) {
    if (control->Kind == ControlKind::Button && control->Role == role && control->Visible &&
        control->Enabled) {
      Clicked(*control);
      return true;
    }
  }
  return false;
}

// The result points into natives_ and holds until Run clears the map. It is nullptr if no button
// has the focus and none has the default role.
const Win32DialogView::Native* Win32DialogView::EnterButton() const {
  const HWND focus = GetFocus();
  const Native* fallback = nullptr;
  for (const auto& [control, native] : natives_) {
    if (control->Kind != ControlKind::Button) continue;
    if (native.Window == focus) return &native;
    if (control->Role == ButtonRole::Default) fallback = &native;
  }
  return fallback;
}

void Win32DialogView::MarkEnterButton() {
  const Native* enter = EnterButton();
  for (const auto& [control, native] : natives_) {
    if (control->Kind != ControlKind::Button) continue;
    const LONG style = &native == enter ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // Only buttons whose style really changes are sent the message, since it also redraws them.
    if ((GetWindowLongW(native.Window, GWL_STYLE) & BS_TYPEMASK) != style) {
      SendMessageW(native.Window, BM_SETSTYLE, style, TRUE);
    }
  }
}

// Handles the messages of the main window and of the panels, so a control's notification is
// treated alike in both. A case that returns is finished; one that breaks goes on to
// DefWindowProcW.
LRESULT Win32DialogView::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The dialog manager asks which button Enter presses; without an answer it sends IDOK,
    // which would store the settings while the focus is on Cancel.
    case DM_GETDEFID: {
      const Native* enter = window == main_ ? EnterButton() : nullptr;
      if (enter == nullptr) return 0;
      // The dialog manager answers with a WM_COMMAND for this id. As ids are unique across the
      // dialog, this also finds a button that sits in a panel.
      return MAKELRESULT(GetDlgCtrlID(enter->Window), DC_HASDEFID);
    }
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_ERASEBKGND:
      // Claims that the background is erased. Paint fills the whole client area, and erasing it
      // before would flicker.
      return 1;
    case WM_CLOSE:
      // The default handling would destroy the window at once, while Run still uses it. The dialog
      // decides about closing, and Run destroys the window after its loop.
      if (dialog_ != nullptr) dialog_->Close();
      return 0;
    case WM_TIMER:
      if (wParam != kPollTimer) break;
      // OnPoll is optional, and only a true result leads to a refresh; otherwise the dialog would
      // be redrawn at every tick.
      if (dialog_ != nullptr && dialog_->OnPoll && dialog_->OnPoll()) Refresh();
      return 0;
    case WM_LBUTTONUP:
      // The casts keep the sign: a coordinate of 0xFFFF means -1, not 65535.
      if (DialogControl* control = GraphicAt(window, static_cast<short>(LOWORD(lParam)),
                                             static_cast<short>(HIWORD(lParam)))) {
        Clicked(*control);
      }
      return 0;
    case WM_SETCURSOR:
      // Over a child window wParam names the child, and the default handling lets that set its own
      // cursor.
      if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == window) {
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(window, &point);
        DialogControl* control = GraphicAt(window, point.x, point.y);
        SetCursor(LoadCursor(nullptr, control != nullptr && control->Cursor == PointerShape::Hand
                                          ? IDC_HAND
                                          : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HWND child = reinterpret_cast<HWND>(lParam);
      // A read-only edit asks for its colours with the message for static controls, so its style
      // has to tell it apart. It gets the window colour, while check boxes and the like get the
      // dialog's background.
      const bool readOnlyEdit =
          (GetWindowLongW(child, GWL_STYLE) & ES_READONLY) != 0 && message == WM_CTLCOLORSTATIC;
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, GetSysColor(readOnlyEdit ? COLOR_WINDOW : COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(
          GetSysColorBrush(readOnlyEdit ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Asked while the color box is still being created, before it is in natives_, so the answer
      // relies on no control.
      measure->itemHeight = 16;
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      PaintColorEntry(*item, fonts_, dialog_->Font);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      // The dialog manager sends these two ids for Enter without a default button and for Escape.
      // They belong to no control, so they lead to a button by its role.
      if (id == IDOK) {
        PressButton(ButtonRole::Default);
        return 0;
      }
      if (id == IDCANCEL) {
        PressButton(ButtonRole::Cancel);
        return 0;
      }
      DialogControl* control = ControlById(id);
      if (control == nullptr) break;
      // Notification codes are unique only within one window class: 1 is CBN_SELCHANGE for a combo
      // box but BN_PAINT for a button. The kind is therefore tested along with the code.
      if (code == BN_CLICKED &&
          (control->Kind == ControlKind::Button || control->Kind == ControlKind::CheckBox ||
           control->Kind == ControlKind::RadioButton)) {
        Clicked(*control);
      } else if (code == CBN_SELCHANGE && control->Kind == ControlKind::ColorBox) {
        HWND box = reinterpret_cast<HWND>(lParam);
        const LRESULT index = SendMessageW(box, CB_GETCURSEL, 0, 0);
        if (index >= 0) {
          ValueChosen(*control, static_cast<int>(SendMessageW(box, CB_GETITEMDATA, index, 0)));
        }
      } else if (code == EN_KILLFOCUS && control->Kind == ControlKind::SpinEdit) {
        // Leaving the field stores the number; the refresh then also puts the old value back over
        // text that was no number.
        CommitEdit(*control);
        Refresh();
      }
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) {
        const LRESULT tab = SendMessageW(tabs_, TCM_GETCURSEL, 0, 0);
        // The index is -1 when no tab is selected, so both ends are tested before it is used on
        // tabPages_.
        if (tab >= 0 && tab < static_cast<LRESULT>(tabPages_.size())) {
          dialog_->SelectPage(*pagesControl_, *tabPages_[tab]);
          Refresh();
        }
        return 0;
      }
      if (header->code == UDN_DELTAPOS) {
        const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        for (const auto& [control, native] : natives_) {
          if (native.Spinner != header->hwndFrom) continue;
          DialogControl* spin = native.Control;
          // Stores the typed text first, so that the step counts from it: with 5 stored and 12
          // typed, a step of 1 asks for 13, not 6.
          CommitEdit(*spin);
          ValueChosen(*spin, spin->Value + change->iDelta);
        }
        // The arrows change the value only through the dialog.
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

}  // namespace win32

// The view has no window yet; Run creates the windows for the dialog it is given.
std::unique_ptr<DialogView> CreateDialogView() {
  return std::make_unique<win32::Win32DialogView>();
}

}  // namespace ui
