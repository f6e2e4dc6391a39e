#pragma once

#include <cstdint>
#include <functional>

namespace ui {

// A native window handle as an integer: an X window id or an HWND.
using WindowHandle = std::uintptr_t;

enum class MessageKind {
  Other,
  KeyDown,
  SysKeyDown,
  MouseMove,
  LButtonDown,
  RButtonDown,
  MButtonDown,
  SysCommandScreenSave,
};

// Windows virtual-key codes; every backend reports keys in these codes.
constexpr int KeyPause = 19;
constexpr int KeyEscape = 27;
constexpr int KeySpace = 32;
constexpr int KeyPageUp = 33;
constexpr int KeyPageDown = 34;
constexpr int KeyLeft = 37;
constexpr int KeyRight = 39;

// An input message as the application takes it from its queue, before it is dispatched.
struct Message {
  MessageKind Kind = MessageKind::Other;
  int KeyCode = 0;  // virtual-key code for KeyDown and SysKeyDown
  int X = 0;        // client position for mouse messages
  int Y = 0;
  WindowHandle Window = 0;
};

// Sees every message first; setting handled drops the message.
using MessageHook = std::function<void(Message& message, bool& handled)>;

}  // namespace ui
