// Sends an X window an expose of its whole area, as the server does when a
// covered window is uncovered: the window tests use it to see what the
// clock's toolkit shows on an expose.
// Usage: send_expose WINDOW_ID

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "desktop/window_argument.h"

int main(int argc, char** argv) {
  xcb_window_t window = 0;
  int status = 0;
  xcb_connection_t* c = ConnectForWindow(argc, argv, "send_expose", window, status);
  if (!c) return status;
  const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
  if (!g) {
    std::fprintf(stderr, "send_expose: no window %s\n", argv[1]);
    xcb_disconnect(c);
    return 1;
  }
  xcb_expose_event_t expose{};
  expose.response_type = XCB_EXPOSE;
  expose.window = window;
  expose.width = g->width;
  expose.height = g->height;
  char event[32] = {};  // what the request carries, whatever the event's own size
  std::memcpy(event, &expose, sizeof expose);
  // Checked, so that the program returns only once the server has sent it.
  const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
      xcb_request_check(c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_EXPOSURE, event)), &std::free);
  xcb_disconnect(c);
  if (error) {
    std::fprintf(stderr, "send_expose: the server refused the event (error %d)\n", error->error_code);
    return 1;
  }
  return 0;
}
