// Prints the bounding shape of an X window as the server holds it, one
// rectangle "x y width height" per line: the window tests compare it with the
// pixels the clock should show, since xwininfo tells only its extents.
// Usage: shape_rects WINDOW_ID

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "desktop/window_argument.h"

int main(int argc, char** argv) {
  xcb_window_t window = 0;
  int status = 0;
  xcb_connection_t* c = ConnectForWindow(argc, argv, "shape_rects", window, status);
  if (!c) return status;
  const std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&std::free)> reply(
      xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_BOUNDING), nullptr),
      &std::free);
  if (!reply) {
    std::fprintf(stderr, "shape_rects: no window %s\n", argv[1]);
    xcb_disconnect(c);
    return 1;
  }
  const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply.get());
  for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
    std::printf("%d %d %d %d\n", r[i].x, r[i].y, r[i].width, r[i].height);
  xcb_disconnect(c);
  return 0;
}
