/*
 * Listens on the X root window for windows being mapped and matches them to a process through
 * their _NET_WM_PID property. The constructor leaves the connection null when no display opens, so
 * ok() must hold before drain() or mapped() is called.
 */
#include "map_watch.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kavro::bench {

namespace {

pid_t window_pid(Display* display, Window window) {
  Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* value = nullptr;
  pid_t pid = 0;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &value) == Success && value && count == 1) {
    // Xlib hands over 32-bit property items as unsigned long, even where long has 64 bits.
    pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value));
  }
  if (value) XFree(value);
  return pid;
}

}  // namespace

MapWatch::MapWatch() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  display_ = display;
}

MapWatch::~MapWatch() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

void MapWatch::drain() { XSync(static_cast<Display*>(display_), True); }

bool MapWatch::mapped(pid_t pid) {
  auto* display = static_cast<Display*>(display_);
  bool seen = false;
  // Continues after a match, so the queue is left empty.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && window_pid(display, event.xmap.window) == pid) seen = true;
  }
  return seen;
}

}  // namespace kavro::bench
