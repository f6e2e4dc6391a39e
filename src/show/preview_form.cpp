#include "show/preview_form.h"

#include "platform/ui/application.h"
#include "show/preview_sizing.h"

namespace {
constexpr raster::Color Black = 0;
// The size of the window when no host window is given.
constexpr raster::Rect DesignBounds{0, 0, 517, 392};
constexpr bool IsPreview = true;
}  // namespace

TPreviewForm::TPreviewForm() {
  SetCaption("PreviewForm");
  SetColor(Black);
  SetBounds(DesignBounds);
}

void TPreviewForm::FormCreate() { SizePreviewInsideHost(*this); }

void TPreviewForm::FormShow() {
  ui::Application::Instance().HideTaskbarWindow();
  show_.Start(*this, IsPreview);
}
