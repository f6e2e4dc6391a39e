#pragma once

#include "platform/ui/message.h"

namespace ui::x11 {

// The Windows virtual-key code of an unshifted X key symbol; 0 for keys without one.
int VirtualKeyFromKeySym(unsigned long keySym);

// KeyDown or SysKeyDown as Windows reports the key: Alt itself, F10 and keys pressed with Alt
// are system keys, unless Control is held too (AltGr chords stay plain keys).
MessageKind KeyMessageKind(int virtualKey, unsigned int modifierState);

}  // namespace ui::x11
