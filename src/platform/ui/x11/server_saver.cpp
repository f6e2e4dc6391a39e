#include "platform/ui/x11/server_saver.h"

#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

namespace ui::x11 {

void SuspendServerSaver(Connection& c) {
  if (c.display == nullptr || c.serverSaverSuspended) return;
  if (c.hasScreenSaver) XScreenSaverSuspend(c.display, True);
  // DPMS is one setting of the whole server: turn it off only when it is on, and remember
  // that we did, so that resuming never switches on what the user had off.
  CARD16 level = 0;
  BOOL enabled = False;
  if (c.hasDpms && DPMSInfo(c.display, &level, &enabled) && enabled) {
    DPMSDisable(c.display);
    c.dpmsDisabled = true;
  }
  XFlush(c.display);
  c.serverSaverSuspended = true;
}

void ResumeServerSaver(Connection& c) {
  if (c.display == nullptr || !c.serverSaverSuspended) return;
  if (c.hasScreenSaver) XScreenSaverSuspend(c.display, False);
  if (c.dpmsDisabled) DPMSEnable(c.display);
  XFlush(c.display);
  c.dpmsDisabled = false;
  c.serverSaverSuspended = false;
}

}  // namespace ui::x11
