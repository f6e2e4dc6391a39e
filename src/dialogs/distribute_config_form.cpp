/*
 * Fills the settings dialog from the global SaverSetting when it is shown and copies the controls
 * back when OK is pressed. The constructor builds the controls and sets up polling; FormShow then
 * loads the readme, sets the choices, arranges the header links and starts the banner. A worker
 * loads the banner picture, and TakeBanner puts it on the dialog during a later poll. OK goes
 * through StoreControls before anything is written, while Cancel closes the dialog without
 * storing.
 */
#include "dialogs/distribute_config_form.h"

#include <memory>
#include <optional>
#include <utility>

#include "media/media_list.h"
#include "media/saver_paths.h"
#include "package/package.h"
#include "platform/os/files.h"
#include "platform/os/system.h"
#include "settings/saver_setting.h"
#include "settings/user_preferences.h"
#include "transition/picture_loading.h"
#include "util/strings.h"

const char* const BuilderAddress = "https://vandrisaver.example.org/";
const char* const PreferencesNotSavedMessage =
    "Your settings could not be stored in the registry. Please try again.";

namespace {

// The layout file has its own constant with this value for the same labels; change both together.
constexpr int HeaderRight = 476;
constexpr int HintPauseMs = 100;
constexpr std::uint8_t DefaultCaptionPosition = 4;
// Where a transparent banner picture shows the dialog's face.
constexpr raster::Color DialogFace = 0xF0F0F0;

std::string ReadText(const std::string& path) {
  std::string text;
  // A failed read gives an empty text, even if part of the file came through.
  if (!os::ReadFileBytes(path, text)) text.clear();
  return text;
}

// Keeps the right edge at x whatever width the text gives the label.
void PlaceRightEdge(ui::DialogControl& label, int x) {
  // The width is taken before either edge moves: with x at 476, a label 60 wide ends up spanning
  // 416 to 476.
  const int width = label.Bounds.Width();
  label.Bounds.Right = x;
  label.Bounds.Left = x - width;
}

}  // namespace

TDistributeConfigForm::TDistributeConfigForm()
    : TDistributeConfigForm(ui::CreateDialogView(), os::ShellOpen) {}

TDistributeConfigForm::TDistributeConfigForm(std::unique_ptr<ui::DialogView> view,
                                             AddressOpener openAddress)
    : form_(std::move(view)), openAddress_(std::move(openAddress)) {
  // The handlers set here and in CreateControls capture this, so the form must stay at its address
  // while the dialog can call them.
  CreateControls();
  form_.OnPoll = [this] { return TakeBanner(); };
}

void TDistributeConfigForm::Execute() { form_.Execute(); }

void TDistributeConfigForm::FormShow() {
  TSaverSetting& s = SaverSetting;
  form_.SelectPage(*PageControl1, *TabSheet1);

  AuthorLabel->Text = s.Author;
  WebsiteLabel->Text = s.Website;
  title_label->Text = s.ScrName;

  // Has to come before the NoUserSetting step below, which checks whether memo1 is empty.
  LoadReadme();

  // The layout starts with OptimizationRadio checked. Clearing all three first means that an
  // ImageSize outside 0 to 2 leaves none checked, and StoreControls then keeps that number.
  for (ui::DialogControl* radio : {OptimizationRadio, OriginalRadio, StretchRadio}) {
    radio->Checked = false;
  }
  if (s.ImageSize == 0) OptimizationRadio->Checked = true;
  if (s.ImageSize == 1) OriginalRadio->Checked = true;
  if (s.ImageSize == 2) StretchRadio->Checked = true;

  NormalizeRadio->Checked = s.ImageSequence == 0;
  RandomizeRadio->Checked = s.ImageSequence == 1;
  IntelliRadio->Checked = s.ImageSequence == 2;

  form_.SetValue(*BackcolorCb, static_cast<int>(s.BackgroundColor));
  form_.SetValue(*IntervalEdit, s.ImageInterval);
  form_.SetValue(*SpeedEdit, s.EffectSpeed2);

  PlayMusicCheck->Enabled = !s.MusicList.empty();
  FillCaptionCheck();
  if (PlayMusicCheck->Enabled) PlayMusicCheck->Checked = s.PlayMusic;

  MouseMoveCheck->Checked = s.MouseMove;
  MousePressCheck->Checked = s.MousePress;
  KeyboardCheck->Checked = s.KeyboardPress;
  ShowCursorCheck->Checked = s.ShowCursor;
  EscKeyCheck->Checked = s.OnlyEscKeyExit;
  ShowCursorCheckClick();

  const bool showBuilder = !s.HideVandriText && !s.resell;
  _TextWebsite->Visible = showBuilder;
  _TextVandri->Visible = showBuilder;

  // The controls on the hidden pages are filled all the same, because OK reads them whichever
  // pages show.
  if (s.NoUserSetting) {
    TabSheet1->Visible = false;
    TabSheet4->Visible = false;
    if (memo1->Text.empty()) TabSheet2->Visible = false;
    form_.SelectPage(*PageControl1, *TabSheet2);
  }

  form_.HintPauseMs = HintPauseMs;

  WebsiteLabel->Hint = WebsiteLabel->Text;
  if (PosText("http://", WebsiteLabel->Text) == 1) {
    WebsiteLabel->Text = WebsiteLabel->Text.substr(7, 100);
  }
  // With both an e-mail address and a website, the author line becomes the mail link. With only
  // the e-mail address, WebsiteLabel carries it instead. With neither, the author line moves down
  // into the unused website line, from top 36 to 51.
  if (!s.ScrEmail.empty() && !s.Website.empty()) {
    AuthorLabel->Font = WebsiteLabel->Font;
    AuthorLabel->Cursor = WebsiteLabel->Cursor;
    AuthorLabel->OnClick = [this] { _TextWebsiteClick(*AuthorLabel); };
    AuthorLabel->Hint = "mailto:" + s.ScrEmail;
  }
  if (!s.ScrEmail.empty() && s.Website.empty()) {
    WebsiteLabel->Hint = "mailto:" + s.ScrEmail;
    WebsiteLabel->Text = s.ScrEmail;
  }
  if (s.ScrEmail.empty() && s.Website.empty()) {
    const int height = AuthorLabel->Bounds.Height();
    AuthorLabel->Bounds.Top = WebsiteLabel->Bounds.Top;
    AuthorLabel->Bounds.Bottom = AuthorLabel->Bounds.Top + height;
  }

  ShowBanner();

  // Placed last, once the texts and fonts set above are final.
  PlaceRightEdge(*WebsiteLabel, HeaderRight);
  PlaceRightEdge(*AuthorLabel, HeaderRight);
}

void TDistributeConfigForm::LoadReadme() {
  if (!PackagePresent) {
    const std::string path = BuilderFolder + "readme.txt";
    if (os::FileExists(path)) memo1->Text = ReadText(path);
  } else {
    std::string item = "readme.txt";
    if (ResolveMediaItem(item)) memo1->Text = ReadText(item);
  }
  memo1->Font = form_.Font;
}

void TDistributeConfigForm::FillCaptionCheck() {
  TSaverSetting& s = SaverSetting;
  CaptionCheck->Enabled = s.Position != 0;
  if (!CaptionCheck->Enabled) {
    // The captions are looked up only when Position is 0. A single entry is enough to enable the
    // box and make Position 4; without settings or entries, Position and the check mark stay as
    // they were.
    CaptionNames = SettingsIni ? SettingsIni->ReadSection("captions") : TStringList{};
    if (!CaptionNames.empty()) CaptionCheck->Enabled = true;
  }
  if (!CaptionCheck->Enabled) return;
  // A saver with captions but no place for them shows them at the default place.
  if (s.Position == 0) s.Position = DefaultCaptionPosition;
  CaptionCheck->Checked = !s.ForceHide;
}

void TDistributeConfigForm::ShowBanner() {
  TSaverSetting& s = SaverSetting;
  if (!ResolveMediaItem(s.Build_BannerImage)) return;
  if (!s.Build_UseBanner) {
    BannerImage->Visible = false;
    return;
  }
  // The path is captured by value, so the task itself does not read SaverSetting while the dialog
  // may be changing it.
  banner_.Start([path = s.Build_BannerImage](const std::atomic<bool>&) {
    std::optional<raster::Bitmap24> banner;
    PictureContainer picture;
    LoadGraphicFile(DialogFace, picture, path);
    // A missing file loads nothing: that is a failure too, and the header keeps its text.
    if (picture.HasGraphic()) banner = picture.Graphic();
    return banner;
  });
}

bool TDistributeConfigForm::TakeBanner() {
  // False means either that the worker is still busy or that it delivered no picture; in both
  // cases BannerImage stays hidden.
  if (!banner_.Finished()) return false;
  std::optional<raster::Bitmap24> banner = banner_.Take();
  if (!banner) return false;
  TSaverSetting& s = SaverSetting;
  BannerImage->Picture = std::make_shared<raster::Bitmap24>(std::move(*banner));
  if (s.Build_HideTitle) BannerImage->OnTop = true;
  BannerImage->Hint = s.Build_BannerTips;
  BannerImage->Visible = true;
  if (!s.Build_BannerURL.empty()) BannerImage->Cursor = ui::PointerShape::Hand;
  return true;
}

void TDistributeConfigForm::ShowCursorCheckClick() {
  // Disabling a box leaves its check mark alone, so StoreControls still saves the user's earlier
  // choice.
  const bool enabled = !ShowCursorCheck->Checked && !EscKeyCheck->Checked;
  MouseMoveCheck->Enabled = enabled;
  MousePressCheck->Enabled = enabled;
  KeyboardCheck->Enabled = enabled;
}

void TDistributeConfigForm::StoreControls() {
  TSaverSetting& s = SaverSetting;
  s.MouseMove = MouseMoveCheck->Checked;
  s.MousePress = MousePressCheck->Checked;
  s.KeyboardPress = KeyboardCheck->Checked;
  s.ShowCursor = ShowCursorCheck->Checked;
  s.OnlyEscKeyExit = EscKeyCheck->Checked;
  s.BackgroundColor = static_cast<TColor>(BackcolorCb->Value);
  s.ImageInterval = IntervalEdit->Value;
  if (OptimizationRadio->Checked) s.ImageSize = 0;
  if (OriginalRadio->Checked) s.ImageSize = 1;
  if (StretchRadio->Checked) s.ImageSize = 2;
  // FormShow leaves all three clear for an ImageSequence outside 0 to 2, and the last branch then
  // stores 2.
  if (NormalizeRadio->Checked) {
    s.ImageSequence = 0;
  } else if (RandomizeRadio->Checked) {
    s.ImageSequence = 1;
  } else {
    s.ImageSequence = 2;
  }
  s.EffectSpeed2 = SpeedEdit->Value;
  s.PlayMusic = PlayMusicCheck->Checked;
  s.ForceHide = !CaptionCheck->Checked;
}

void TDistributeConfigForm::_BtnOKClick() {
  // SaverSetting already holds the new choices if the registry refuses them, and pressing OK again
  // repeats every step.
  StoreControls();
  WriteSettings();
  // The dialog stays open when the registry refuses the choices, so they are not lost unseen.
  if (PackagePresent && !WriteUserPreferences()) {
    form_.ShowMessage(PreferencesNotSavedMessage);
    return;
  }
  form_.Close();
}

void TDistributeConfigForm::Button1Click() { form_.Close(); }

void TDistributeConfigForm::_TextWebsiteClick(const ui::DialogControl& sender) {
  // A link that cannot be opened is ignored.
  openAddress_(sender.Hint);
}

void TDistributeConfigForm::BannerImageClick() {
  std::string address = SaverSetting.Build_BannerURL;
  if (address.empty()) return;
  // Without a scheme the shell could take the address for a file name, so it is made a web
  // address.
  if (address.find("://") == std::string::npos) address = "http://" + address;
  openAddress_(address);
}
