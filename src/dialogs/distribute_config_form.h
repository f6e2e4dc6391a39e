#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/dialog.h"
#include "transition/picture_worker.h"

// Opens a web or "mailto:" address with the user's program; false when it could not.
using AddressOpener = std::function<bool(const std::string& address)>;

// The saver's settings dialog: shows SaverSetting on three pages and stores it on OK.
class TDistributeConfigForm {
 public:
  // The platform's view and the shell's open operation.
  TDistributeConfigForm();
  TDistributeConfigForm(std::unique_ptr<ui::DialogView> view, AddressOpener openAddress);

  // Shows the dialog; returns when it is closed.
  void Execute();
  ui::Dialog& Form() { return form_; }

  // The handlers the dialog's controls run.
  void FormShow();
  void _BtnOKClick();
  void Button1Click();
  void ShowCursorCheckClick();
  void _TextWebsiteClick(const ui::DialogControl& sender);
  void BannerImageClick();
  // The banner is decoded on a worker, so that the dialog shows at once whatever the picture
  // is: it takes the banner's place once it is ready (true then), as the dialog polls.
  bool TakeBanner();
  bool BannerLoading() const { return banner_.Started(); }

  // The controls, named by their role.
  ui::DialogControl* Shape1;
  ui::DialogControl* BannerImage;
  ui::DialogControl* title_label;
  ui::DialogControl* AuthorLabel;
  ui::DialogControl* WebsiteLabel;
  ui::DialogControl* PageControl1;
  ui::DialogControl* TabSheet1;
  ui::DialogControl* TabSheet4;
  ui::DialogControl* TabSheet2;
  ui::DialogControl* FlatGroupBox1;
  ui::DialogControl* OptimizationRadio;
  ui::DialogControl* OriginalRadio;
  ui::DialogControl* StretchRadio;
  ui::DialogControl* FlatGroupBox2;
  ui::DialogControl* NormalizeRadio;
  ui::DialogControl* RandomizeRadio;
  ui::DialogControl* IntelliRadio;
  ui::DialogControl* FlatGroupBox5;
  ui::DialogControl* Label5;
  ui::DialogControl* BackcolorCb;
  ui::DialogControl* Label6;
  ui::DialogControl* IntervalEdit;
  ui::DialogControl* Label7;
  ui::DialogControl* SpeedEdit;
  ui::DialogControl* PlayMusicCheck;
  ui::DialogControl* CaptionCheck;
  ui::DialogControl* FlatGroupBox6;
  ui::DialogControl* MouseMoveCheck;
  ui::DialogControl* MousePressCheck;
  ui::DialogControl* KeyboardCheck;
  ui::DialogControl* ShowCursorCheck;
  ui::DialogControl* EscKeyCheck;
  ui::DialogControl* memo1;
  ui::DialogControl* _BtnOK;
  ui::DialogControl* Button1;
  ui::DialogControl* _TextVandri;
  ui::DialogControl* _TextWebsite;

 private:
  void CreateControls();
  void LoadReadme();
  void FillCaptionCheck();
  void ShowBanner();
  void StoreControls();

  ui::Dialog form_;
  AddressOpener openAddress_;
  PictureWorker banner_;
};

// The builder's web address shown at the foot of the dialog.
extern const char* const BuilderAddress;
// What the dialog says when the user's choices could not be stored in the registry.
extern const char* const PreferencesNotSavedMessage;
