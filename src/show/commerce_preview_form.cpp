/*
 * Shows one still picture in a small preview window. FormShow starts the load through picture_ and
 * enables a timer; each tick calls TakePicture, which returns at once until the load has finished,
 * then stops the timer and hands the bitmap to Image1. Without a usable bitmap the window stays
 * black.
 */
#include "show/commerce_preview_form.h"

#include <optional>
#include <utility>

#include "media/media_list.h"
#include "media/saver_paths.h"
#include "platform/os/files.h"
#include "platform/os/system.h"
#include "platform/raster/mul_div.h"
#include "platform/ui/application.h"
#include "settings/saver_setting.h"
#include "show/preview_sizing.h"
#include "transition/picture_container.h"
#include "transition/picture_loading.h"

namespace {
constexpr raster::Color Black = 0;
constexpr raster::Color White = 0xFFFFFF;
// The size of the window when no host window is given.
constexpr raster::Rect DesignBounds{0, 0, 696, 480};
constexpr raster::Rect PictureBounds{4, 4, 4 + 152, 4 + 112};
constexpr int LabelLeft = 8, LabelTop = 8;
// 10 points at 96 dots per inch: a 13-pixel font.
constexpr int LabelPoints = 10;
constexpr unsigned LoadPollMs = 10;
}  // namespace

// The order matters: the item is resolved before its file is looked for, and nothing is resolved
// when the option is off.
bool UseStaticPreview() {
  return SaverSetting.Build_UseStaticPreview && ResolveMediaItem(SaverSetting.Build_StaticImage) &&
         os::FileExists(SaverSetting.Build_StaticImage);
}

TCommercePreviewForm::TCommercePreviewForm() {
  SetCaption("CommercePreviewForm");
  SetColor(Black);
  SetBounds(DesignBounds);
  Image1.SetParent(this);
  Image1.SetBounds(PictureBounds);
  Label1.SetParent(this);
  Label1.SetBounds({LabelLeft, LabelTop, LabelLeft, LabelTop});
  Label1.SetColor(Black);
  Label1.SetFont({.Name = "MS Sans Serif", .Size = LabelPoints, .Color = White, .Bold = true});
  Label1.SetVisible(false);
  LoadTimer.SetEnabled(false);
  LoadTimer.SetInterval(LoadPollMs);
  LoadTimer.OnTimer = [this] { TakePicture(); };
}

// Scales the fixed picture bounds: at 120 dots per inch the left edge 4 becomes 5 and the right
// edge 156 becomes 195.
void TCommercePreviewForm::FormCreate() {
  SizePreviewInsideHost(*this);
  // The picture's place was made for a 96-dot-per-inch screen.
  const int ppi = PixelsPerInch();
  auto scaled = [ppi](int length) { return raster::MulDiv(length, ppi, 96); };
  Image1.SetBounds({scaled(PictureBounds.Left), scaled(PictureBounds.Top),
                    scaled(PictureBounds.Right), scaled(PictureBounds.Bottom)});
}

void TCommercePreviewForm::FormShow() {
  ui::Application::Instance().HideTaskbarWindow();
  // The path is copied into the lambda, so the load does not depend on SaverSetting once it has
  // started.
  picture_.Start([path = SaverSetting.Build_StaticImage](const std::atomic<bool>&) {
    std::optional<raster::Bitmap24> loaded;
    PictureContainer picture;
    LoadGraphicFile(Black, picture, path);
    // Without a graphic, loaded stays empty, which TakePicture treats as a failed load.
    if (picture.HasGraphic()) loaded = picture.Graphic();
    return loaded;
  });
  LoadTimer.SetEnabled(true);
}

void TCommercePreviewForm::TakePicture() {
  if (!picture_.Finished()) return;
  // Stopped before the result is taken, so that no later tick takes it again.
  LoadTimer.SetEnabled(false);
  std::optional<raster::Bitmap24> loaded = picture_.Take();
  if (!loaded || loaded->IsEmpty()) {
    // The name is there for the label, which stays hidden: the preview stays black.
    Label1.SetCaption(SaverDisplayName(os::ProgramPath()));
    return;
  }
  // Moved rather than copied, as loaded is not used afterwards.
  Image1.SetPicture(std::move(*loaded));
}
