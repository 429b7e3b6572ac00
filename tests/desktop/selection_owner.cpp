// Tells whether a selection has an owner, such as _NET_WM_CM_S0, which a
// compositing manager takes once it composites the screen: the window tests
// wait for it before they compare what the screen shows.
// Usage: selection_owner SELECTION (exit status 0 when owned)

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: selection_owner SELECTION\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "selection_owner: no display\n");
    xcb_disconnect(c);
    return 1;
  }
  const auto length = static_cast<std::uint16_t>(std::strlen(argv[1]));
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, length, argv[1]), nullptr), &std::free);
  const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      atom ? xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr) : nullptr,
      &std::free);
  const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
  if (owned) std::printf("0x%x\n", owner->owner);
  xcb_disconnect(c);
  return owned ? 0 : 1;
}
