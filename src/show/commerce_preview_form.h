#pragma once

#include "platform/ui/form.h"
#include "platform/ui/timer.h"
#include "show/stretched_image.h"
#include "show/text_label.h"
#include "transition/picture_worker.h"

// True when the saver asks for a fixed preview picture and that picture resolves to an existing
// file; Build_StaticImage then holds the resolved path.
bool UseStaticPreview();

// The static preview: one fixed picture, stretched to 152 by 112 at (4, 4), on black. A picture
// that cannot be loaded leaves it black. The picture is decoded on a worker, so the preview ends
// with its host whatever the picture is.
class TCommercePreviewForm : public ui::Form {
 public:
  TCommercePreviewForm();

  StretchedImage Image1;
  // Hidden; names the saver when its picture cannot be loaded.
  TextLabel Label1;
  // The picture is still being decoded.
  bool Loading() const { return picture_.Started(); }

 protected:
  void OnCreate() override { FormCreate(); }
  void OnShow() override { FormShow(); }

 private:
  void FormCreate();
  void FormShow();
  void TakePicture();

  PictureWorker picture_;
  // Looks whether the picture is ready.
  ui::Timer LoadTimer;
};
