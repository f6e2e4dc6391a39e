/*
 * Translates X key symbols to the virtual-key numbers Windows uses, and decides whether a key
 * press counts as a system key. The event loop calls the two functions in that order, since the
 * second needs the number the first returns.
 */
#include "platform/ui/x11/key_map.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <utility>

namespace ui::x11 {

namespace {

constexpr int KeyF10 = 121;
constexpr int KeyMenu = 18;  // Alt

// Searched from the top for an exact match. Several symbols may share a number, as both Shift keys
// give 16 and both Home keys 36.
constexpr std::pair<unsigned long, int> Named[] = {
    {XK_BackSpace, 8},
    {XK_Tab, 9},
    {XK_ISO_Left_Tab, 9},
    {XK_Clear, 12},
    {XK_Return, 13},
    {XK_KP_Enter, 13},
    {XK_Shift_L, 16},
    {XK_Shift_R, 16},
    {XK_Control_L, 17},
    {XK_Control_R, 17},
    {XK_Alt_L, 18},
    {XK_Alt_R, 18},
    {XK_Meta_L, 18},
    {XK_Meta_R, 18},
    {XK_ISO_Level3_Shift, 18},
    {XK_Pause, 19},
    {XK_Caps_Lock, 20},
    {XK_Escape, 27},
    {XK_space, 32},
    {XK_Prior, 33},
    {XK_Next, 34},
    {XK_End, 35},
    {XK_Home, 36},
    {XK_Left, 37},
    {XK_Up, 38},
    {XK_Right, 39},
    {XK_Down, 40},
    {XK_Select, 41},
    {XK_Print, 44},
    {XK_Insert, 45},
    {XK_Delete, 46},
    {XK_Help, 47},
    {XK_Super_L, 91},
    {XK_Super_R, 92},
    {XK_Menu, 93},
    {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},
    {XK_KP_Separator, 108},
    {XK_KP_Subtract, 109},
    {XK_KP_Decimal, 110},
    {XK_KP_Divide, 111},
    {XK_Num_Lock, 144},
    {XK_Scroll_Lock, 145},
    {XK_semicolon, 186},
    {XK_equal, 187},
    {XK_comma, 188},
    {XK_minus, 189},
    {XK_period, 190},
    {XK_slash, 191},
    {XK_grave, 192},
    {XK_bracketleft, 219},
    {XK_backslash, 220},
    {XK_bracketright, 221},
    {XK_apostrophe, 222},
    {XK_KP_Home, 36},
    {XK_KP_Left, 37},
    {XK_KP_Up, 38},
    {XK_KP_Right, 39},
    {XK_KP_Down, 40},
    {XK_KP_Prior, 33},
    {XK_KP_Next, 34},
    {XK_KP_End, 35},
    {XK_KP_Insert, 45},
    {XK_KP_Delete, 46},
};

}  // namespace

// Letters, digits and function keys have consecutive symbols, so an offset is enough: XK_c gives
// 'A' + 2 = 67, XK_KP_7 gives 96 + 7 = 103, XK_F5 gives 112 + 4 = 116. A symbol found neither here
// nor in the table gives 0.
int VirtualKeyFromKeySym(unsigned long keySym) {
  if (keySym >= XK_a && keySym <= XK_z) return static_cast<int>('A' + (keySym - XK_a));
  if (keySym >= XK_A && keySym <= XK_Z) return static_cast<int>('A' + (keySym - XK_A));
  if (keySym >= XK_0 && keySym <= XK_9) return static_cast<int>('0' + (keySym - XK_0));
  if (keySym >= XK_KP_0 && keySym <= XK_KP_9) return static_cast<int>(96 + (keySym - XK_KP_0));
  if (keySym >= XK_F1 && keySym <= XK_F24) return static_cast<int>(112 + (keySym - XK_F1));
  for (const auto& [sym, key] : Named) {
    if (sym == keySym) return key;
  }
  return 0;
}

MessageKind KeyMessageKind(int virtualKey, unsigned int modifierState) {
  const bool alt = (modifierState & Mod1Mask) != 0;
  const bool control = (modifierState & ControlMask) != 0;
  // Control wins over the rest: Ctrl+Alt+F10 is a plain KeyDown, F10 alone a SysKeyDown.
  if (control) return MessageKind::KeyDown;
  // X reports the modifiers as they were just before the press, so pressing Alt itself does not
  // show in the state and is recognized by its key number.
  return alt || virtualKey == KeyMenu || virtualKey == KeyF10 ? MessageKind::SysKeyDown
                                                              : MessageKind::KeyDown;
}

}  // namespace ui::x11
