#include "platform/ui/x11/ui_state.h"

#include <unistd.h>

#include "platform/ui/application.h"

namespace ui::x11 {

UiState& State() {
  static UiState* const state = new UiState;
  return *state;
}

UiState& Ui() {
  Application::Instance();
  return State();
}

Display* LiveDisplay() { return State().connection.display; }

void Wake() {
  const char byte = 1;
  // A full pipe already holds a wake-up; nothing is lost when this write fails.
  [[maybe_unused]] const ssize_t written = write(State().wakeWrite, &byte, 1);
}

}  // namespace ui::x11
