#include "show/hosted_show_form.h"

namespace {
constexpr raster::Color Black = 0;
constexpr bool IsPreview = false;
}  // namespace

THostedShowForm::THostedShowForm() { SetColor(Black); }

void THostedShowForm::OnShow() { show_.Start(*this, IsPreview); }
