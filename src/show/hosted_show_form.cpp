/*
 * Starts the music and the full show when the window is shown, and stops both on closing.
 */
#include "show/hosted_show_form.h"

#include "music/music_player.h"

namespace {
constexpr raster::Color Black = 0;
constexpr bool IsPreview = false;
}  // namespace

THostedShowForm::THostedShowForm() { SetColor(Black); }

void THostedShowForm::OnShow() {
  StartMusic();
  show_.Start(*this, IsPreview);
}

void THostedShowForm::OnClose() {
  StopMusic();
  show_.Stop();
}
