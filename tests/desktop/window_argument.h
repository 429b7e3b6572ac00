#pragma once
// The start the small X helpers of the window tests share: one argument, an
// X window id, and a connection to the display.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

// The connection and the window, or a null connection after saying why on
// stderr; `status` is then what the helper exits with (2: wrong usage).
inline xcb_connection_t* ConnectForWindow(int argc, char** argv, const char* name, xcb_window_t& window,
                                          int& status) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW_ID\n", name);
    status = 2;
    return nullptr;
  }
  window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "%s: no display\n", name);
    xcb_disconnect(c);
    status = 1;
    return nullptr;
  }
  return c;
}
