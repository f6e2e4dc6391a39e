#include "transition/picture_preparation.h"

#include <utility>

#include "transition/caption.h"

namespace {

// Makes the step's result the picture when the step changed it.
void Take(raster::Bitmap24& picture, std::optional<raster::Bitmap24> changed) {
  if (changed) picture = std::move(*changed);
}

}  // namespace

raster::Bitmap24 FitLoadedPicture(const raster::Bitmap24& loaded, WindowSize window,
                                  std::uint8_t sizeMode, raster::Color color) {
  // A large picture is only read to make its fitted copy; one that fits is copied as it is.
  std::optional<raster::Bitmap24> fitted = FitPicture(loaded, window, sizeMode, color);
  return fitted ? std::move(*fitted) : loaded;
}

raster::Bitmap24 FinishPreparation(TPicturePreparation& state, raster::Bitmap24 picture,
                                   WindowSize window, raster::Color color) {
  state.PictureBounds = picture.BoundsRect();
  Take(picture, PlaceOnBackground(picture, window, color, state.RandomPosition, state.BackImageMode,
                                  state.BackImage));
  const TCaption caption{state.CaptionText, state.CaptionFont, state.CaptionPosition,
                         state.CaptionX, state.CaptionY};
  Take(picture, DrawCaptionLayer(picture, window, color, caption, state.PictureBounds.Height()));
  // The first picture is its own predecessor.
  if (!state.PreviousPicture) state.PreviousPicture = picture;
  Take(picture, PadToCoverPrevious(picture, window, color, state.PreviewMode, state.BackImageMode,
                                   state.PreviousPicture));
  return picture;
}

raster::Bitmap24 PreparePicture(TPicturePreparation& state, const raster::Bitmap24& loaded,
                                WindowSize window, raster::Color color) {
  return FinishPreparation(state, FitLoadedPicture(loaded, window, state.SizeMode, color), window,
                           color);
}
