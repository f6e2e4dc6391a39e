/*
 * Reads and changes window manager state through properties and client messages. A mapped window's
 * state belongs to the window manager, so a change is only requested, and true means the request
 * was sent, not that it was granted. An unmapped window's property is edited directly, for the
 * window manager to read when the window is mapped.
 */
#include "platform/ui/x11/window_state.h"

#include <X11/Xatom.h>

#include <vector>

namespace ui::x11 {

namespace {

constexpr long NetWmStateRemove = 0;
constexpr long NetWmStateAdd = 1;
constexpr long SourceIndicationPager = 2;

std::vector<Atom> ReadAtoms(Display* d, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Atom> atoms;
  if (XGetWindowProperty(d, window, property, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    if (type == XA_ATOM && format == 32) {
      // Xlib hands over format 32 data as an array of longs, even where a long has 64 bits, so the
      // items can be read as Atom.
      const auto* values = reinterpret_cast<const Atom*>(data);
      atoms.assign(values, values + count);
    }
  }
  if (data != nullptr) XFree(data);
  return atoms;
}

void SendToRoot(const Connection& c, Window window, Atom type, long first, long second,
                long third) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = first;
  event.xclient.data.l[1] = second;
  event.xclient.data.l[2] = third;
  // Window managers select these masks on the root window, which is how the message reaches them.
  XSendEvent(c.display, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

bool SetNetWmState(const Connection& c, Window window, Atom state, bool on) {
  XWindowAttributes attributes;
  if (window == 0 || !XGetWindowAttributes(c.display, window, &attributes)) return false;
  if (attributes.map_state != IsUnmapped) {
    SendToRoot(c, window, c.netWmState, on ? NetWmStateAdd : NetWmStateRemove,
               static_cast<long>(state), 0);
    return true;
  }
  std::vector<Atom> atoms = ReadAtoms(c.display, window, c.netWmState);
  // Removing first keeps the atom single when it was already set; the other atoms read stay.
  std::erase(atoms, state);
  if (on) atoms.push_back(state);
  XChangeProperty(c.display, window, c.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
  return true;
}

Window ActiveWindow(const Connection& c) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window active = 0;
  if (XGetWindowProperty(c.display, c.root, c.netActiveWindow, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
    active = *reinterpret_cast<const Window*>(data);
  }
  if (data != nullptr) XFree(data);
  // Without a usable property, the input focus is the next best answer. PointerRoot and None are
  // special values, not windows, so both become 0.
  if (active != 0) return active;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(c.display, &focus, &revert);
  return focus == PointerRoot || focus == None ? 0 : focus;
}

void Activate(const Connection& c, Window window) {
  XRaiseWindow(c.display, window);
  // A window that is not viewable cannot take the focus: the server answers with a BadMatch error,
  // which the final sync brings in.
  XSetInputFocus(c.display, window, RevertToParent, CurrentTime);
  SendToRoot(c, window, c.netActiveWindow, SourceIndicationPager, CurrentTime, 0);
  XSync(c.display, False);
}

}  // namespace ui::x11
