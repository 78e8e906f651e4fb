/* Asks the X11 window with the given title to close, as a window manager's close button
 * does (WM_DELETE_WINDOW). Exits 0 when a window got the request, 1 when none was found. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

/* Only an exact, case-sensitive match of the whole UTF-8 title counts. The 1024 is in 32-bit
   units, so up to 4096 bytes are read. Xlib adds a zero byte after the data, which lets strcmp
   read it as a string. A window without the property leaves value NULL and does not match. */
static int has_title(Display* display, Window window, const char* title) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* value = NULL;
  int found = 0;
  if (XGetWindowProperty(display, window, net_name, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &value) == Success && value) {
    found = strcmp((const char*)value, title) == 0;
    XFree(value);
  }
  return found;
}

/* Depth first: a window is tested before its children, and the first match ends the walk. The
   child list belongs to the caller and is freed after the recursion. 0 means no match below this
   window. */
static Window find(Display* display, Window at, const char* title) {
  if (has_title(display, at, title)) return at;
  Window root, parent, *children = NULL;
  unsigned int count = 0;
  Window hit = 0;
  if (XQueryTree(display, at, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !hit; ++i) hit = find(display, children[i], title);
    if (children) XFree(children);
  }
  return hit;
}

int main(int argc, char** argv) {
  /* Exit code 2 is for a wrong call or an unreachable display, apart from 1 for a title not found. */
  if (argc != 2) {
    fprintf(stderr, "usage: close_window TITLE\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) return 2;
  Window target = find(display, DefaultRootWindow(display), argv[1]);
  if (!target) return 1;
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  /* With an empty event mask and no propagation, the server delivers the event to the client that
     created the window. */
  XSendEvent(display, target, False, NoEventMask, &event);
  /* Closing the display also flushes the queued request; without a flush the event could be lost
     at exit. */
  XCloseDisplay(display);
  return 0;
}
