// Prints the keycodes the X server holds down, one a line, and fails when
// there are any: a key pressed into a window that then closed can stay down,
// and its auto-repeat reaches whichever window takes the focus next, so every
// window test ends by checking that none is left.
// Usage: keys_down

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "keys_down: no display\n");
    xcb_disconnect(c);
    return 2;
  }
  const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
      xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr), &std::free);
  xcb_disconnect(c);
  if (!keymap) {
    std::fprintf(stderr, "keys_down: no answer from the server\n");
    return 2;
  }
  int held = 0;
  for (int code = 0; code < 256; ++code)
    if (keymap->keys[code / 8] & (1u << (code % 8))) {
      std::printf("%d\n", code);
      ++held;
    }
  return held ? 1 : 0;
}
