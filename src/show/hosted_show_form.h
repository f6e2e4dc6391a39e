#pragma once

#include "platform/ui/form.h"
#include "show/window_show.h"

// The show drawn into a window that a screen-saver host hands over (its own window, or the
// root window). The host owns input and decides when the show ends: this window watches no
// input, grabs nothing, leaves the cursor and the system's saver state alone, and never closes
// on its own. It ends with its host window or with a stop request. It is the saver's full show,
// music included, only drawn where the host wants it.
class THostedShowForm : public ui::Form {
 public:
  THostedShowForm();

  TRunVandriscreen* ShowDriver() const { return show_.Driver(); }

 protected:
  void OnShow() override;
  void OnClose() override;

 private:
  WindowShow show_;
};
