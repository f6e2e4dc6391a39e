#include "show/commerce_preview_form.h"

#include "media/media_list.h"
#include "platform/os/files.h"
#include "platform/ui/application.h"
#include "settings/saver_setting.h"
#include "show/preview_sizing.h"
#include "transition/picture_container.h"
#include "transition/picture_loading.h"

namespace {
constexpr raster::Color Black = 0;
// The size of the window when no host window is given.
constexpr raster::Rect DesignBounds{0, 0, 696, 480};
constexpr raster::Rect PictureBounds{4, 4, 4 + 152, 4 + 112};
}  // namespace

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
}

void TCommercePreviewForm::FormCreate() { SizePreviewInsideHost(*this); }

void TCommercePreviewForm::FormShow() {
  ui::Application::Instance().HideTaskbarWindow();
  try {
    PictureContainer picture;
    LoadGraphicFile(Black, picture, SaverSetting.Build_StaticImage);
    Image1.SetPicture(picture.Graphic());
  } catch (...) {
    // A picture that cannot be loaded leaves the preview black.
  }
}
