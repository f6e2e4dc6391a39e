#pragma once

#include "platform/ui/form.h"

// Inside a host window (HostWindow set), places a preview window so that its client area starts
// at the host's top-left corner with its frame outside the host, and makes the client area
// cover the whole host with a few pixels to spare. Without a host it does nothing.
void SizePreviewInsideHost(ui::Form& form);
