#pragma once

#include "platform/ui/form.h"
#include "show/window_show.h"

// The live preview: the show in miniature, inside the host window that asked for it. It
// watches no input and lives until its host closes or destroys it.
class TPreviewForm : public ui::Form {
 public:
  TPreviewForm();

  TRunVandriscreen* ShowDriver() const { return show_.Driver(); }

 protected:
  void OnCreate() override { FormCreate(); }
  void OnShow() override { FormShow(); }
  void OnClose() override { show_.Stop(); }

 private:
  void FormCreate();
  void FormShow();

  WindowShow show_;
};
