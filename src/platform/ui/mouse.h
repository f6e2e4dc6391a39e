#pragma once

namespace ui {

enum class MouseButton { Left, Right, Middle };

// What a form's window reports of the mouse, in its client coordinates.
enum class MouseAction { Move, Down, Up, DoubleClick, Leave };

struct MouseEvent {
  MouseAction Action = MouseAction::Move;
  MouseButton Button = MouseButton::Left;  // for Down, Up and DoubleClick
  int X = 0;
  int Y = 0;
};

// Windows' default double-click time and area, which the X backend applies itself.
constexpr int kDoubleClickMilliseconds = 500;
constexpr int kDoubleClickDistance = 4;

}  // namespace ui
