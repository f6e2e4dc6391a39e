/*
 * Passes the control's mouse notifications on to the handlers assigned to it, with the control as
 * sender and buttons and coordinates unchanged. None of these overrides calls its base class
 * version, so without a handler nothing happens.
 */
#include "transition/vandriscreen.h"

// Each event is called only when assigned, like every event of the control.

void TCustomVandriscreen::MouseDown(ui::MouseButton button, int x, int y) {
  if (OnMouseDown) OnMouseDown(*this, button, x, y);
}

void TCustomVandriscreen::MouseMove(int x, int y) {
  if (OnMouseMove) OnMouseMove(*this, x, y);
}

void TCustomVandriscreen::MouseUp(ui::MouseButton button, int x, int y) {
  if (OnMouseUp) OnMouseUp(*this, button, x, y);
}

void TCustomVandriscreen::Click() {
  if (OnClick) OnClick(*this);
}

void TCustomVandriscreen::DblClick() {
  if (OnDblClick) OnDblClick(*this);
}

void TCustomVandriscreen::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TCustomVandriscreen::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(*this);
}
