#pragma once

#include <X11/Xlib.h>

#include "platform/ui/x11/pixel_packing.h"

namespace ui::x11 {

// The one connection to the X server and what every window of ours shares: a 24-bit
// TrueColor visual, its colormap and the atoms we use.
struct Connection {
  Display* display = nullptr;
  int screen = 0;
  Window root = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  PixelPacker packer;
  bool hasXFixes = false;
  bool hasXinerama = false;
  bool hasRandrPrimary = false;  // RandR 1.3: the server may name a primary output
  bool hasShm = false;  // cleared when sharing memory with the server fails
  bool putInFlight = false;  // a shared-memory image the server may still be reading
  bool hasScreenSaver = false;  // MIT-SCREEN-SAVER, to suspend the server's own saver
  bool hasDpms = false;         // the server can power the monitor down
  bool serverSaverSuspended = false;
  bool dpmsDisabled = false;  // by us, to be enabled again
  // The server went away. Xlib then turns every further call on the display into a no-op, so
  // the run can end the normal way; nothing reopens it.
  bool lost = false;

  Atom wmProtocols = 0;
  Atom wmDeleteWindow = 0;
  Atom netWmState = 0;
  Atom netWmStateAbove = 0;
  Atom netWmStateSkipTaskbar = 0;
  Atom netActiveWindow = 0;
};

// Opens the display named by DISPLAY and watches it for the loss of the server; false (and nothing kept open) when there is none or it
// offers no 24-bit TrueColor visual stored 32 bits per pixel.
bool OpenConnection(Connection& connection);
void CloseConnection(Connection& connection);

// How many errors the server has reported to this process; a caller compares the count before
// and after a request it must know the outcome of.
unsigned ErrorCount();

}  // namespace ui::x11
