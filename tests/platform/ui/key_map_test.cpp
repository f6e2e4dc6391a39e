/*
 * Checks the two steps that turn an X key press into a Windows-style message: the keysym becomes a
 * virtual key code, then that code and the modifier state choose between KeyDown and SysKeyDown.
 */
#include "platform/ui/x11/key_map.h"

#include <gtest/gtest.h>

// Xlib's macros (None, Bool) clash with names inside gtest, so Xlib comes after it.
#include <X11/X.h>
#include <X11/keysym.h>

namespace {

using ui::MessageKind;
using ui::x11::KeyMessageKind;
using ui::x11::VirtualKeyFromKeySym;

// Letters give their capital's code in either case, and both Enter keys give 13, but keypad digits
// have codes of their own. A keysym without a virtual key gives 0.
TEST(KeyMap, KeySymsBecomeWindowsVirtualKeys) {
  const struct {
    unsigned long keySym;
    int virtualKey;
  } cases[] = {
      {XK_Escape, 27},  {XK_Return, 13},    {XK_KP_Enter, 13}, {XK_space, 32},  {XK_a, 'A'},
      {XK_z, 'Z'},      {XK_Q, 'Q'},        {XK_0, '0'},       {XK_9, '9'},     {XK_F1, 112},
      {XK_F12, 123},    {XK_Left, 37},      {XK_Up, 38},       {XK_Right, 39},  {XK_Down, 40},
      {XK_Shift_L, 16}, {XK_Control_R, 17}, {XK_Alt_L, 18},    {XK_Tab, 9},     {XK_BackSpace, 8},
      {XK_Delete, 46},  {XK_KP_0, 96},      {XK_KP_9, 105},    {XK_minus, 189}, {XK_Prior, 33},
      {XK_Next, 34},    {XK_Home, 36},      {XK_End, 35},      {XK_Insert, 45}, {XK_comma, 188},
      {XK_eacute, 0},   {NoSymbol, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VirtualKeyFromKeySym(c.keySym), c.virtualKey) << "keysym 0x" << std::hex << c.keySym;
  }
}

// Mod1Mask stands for Alt. Alt itself (18) and F10 are system keys even with an empty state, and
// holding Control turns a system key back into an ordinary one.
TEST(KeyMap, AltMakesSystemKeysUnlessControlIsHeld) {
  const struct {
    int virtualKey;
    unsigned state;
    MessageKind kind;
  } cases[] = {
      {'A', 0, MessageKind::KeyDown},           {'A', ShiftMask, MessageKind::KeyDown},
      {'A', Mod1Mask, MessageKind::SysKeyDown}, {'A', Mod1Mask | ControlMask, MessageKind::KeyDown},
      {18, 0, MessageKind::SysKeyDown},         {121, 0, MessageKind::SysKeyDown},  // F10
      {121, ControlMask, MessageKind::KeyDown}, {27, 0, MessageKind::KeyDown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyMessageKind(c.virtualKey, c.state), c.kind)
        << "key " << c.virtualKey << " state " << c.state;
  }
}

}  // namespace
