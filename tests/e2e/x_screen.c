/* What a person sees and does on the virtual display:
 *   x_screen shot OUT.png   saves the whole screen as a PNG;
 *   x_screen click X Y      presses and releases the first mouse button at X, Y. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Scales one colour channel to 0..255. Shifting by the mask's trailing zeros makes the result
   independent of the pixel layout: mask 0xF800 becomes 31 with a shift of 11, and a channel value
   of 16 gives 16 * 255 / 31 = 131. */
static int channel_of(unsigned long pixel, unsigned long mask) {
  /* With a zero mask the loop below would never find a set bit, and the division would be by zero. */
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return (int)(((pixel >> shift) & mask) * 255 / mask);
}

static int shot(Display* display, const char* out) {
  Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, (unsigned)attributes.width, (unsigned)attributes.height,
                            AllPlanes, ZPixmap);
  if (!image) return 1;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, attributes.width, attributes.height);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      /* Rows lie stride bytes apart, which can be more than width * 3 because of padding. */
      guchar* at = pixels + y * stride + x * 3;
      at[0] = (guchar)channel_of(pixel, image->red_mask);
      at[1] = (guchar)channel_of(pixel, image->green_mask);
      at[2] = (guchar)channel_of(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  gboolean saved = gdk_pixbuf_save(pixbuf, out, "png", NULL, NULL);
  g_object_unref(pixbuf);
  return saved ? 0 : 1;
}

static int click(Display* display, int x, int y) {
  /* Screen -1 means the screen the pointer is on. The move comes first because the button events
     carry no position of their own. */
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  /* Sends the queued events and waits until the server has processed them. */
  XSync(display, False);
  return 0;
}

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return 2;
  /* Exit status 2 stands for no display or wrong usage, 1 for a failed capture or save. */
  int code = 2;
  if (argc == 3 && strcmp(argv[1], "shot") == 0) {
    code = shot(display, argv[2]);
  } else if (argc == 4 && strcmp(argv[1], "click") == 0) {
    code = click(display, atoi(argv[2]), atoi(argv[3]));
  } else {
    fprintf(stderr, "usage: x_screen shot OUT.png | x_screen click X Y\n");
  }
  XCloseDisplay(display);
  return code;
}
