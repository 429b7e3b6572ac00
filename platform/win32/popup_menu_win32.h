#pragma once
// A popup menu: the system's own, tracked until the user picks an item or
// dismisses it; the chosen item's handler then runs.

#include <vector>

#include "platform/desktop.h"
#include "platform/win32/windows_api.h"

namespace tockel::platform {

class Win32Desktop;

class Win32PopupMenu final : public PopupMenu {
 public:
  Win32PopupMenu(Win32Desktop& desktop, std::vector<MenuItem> items);
  ~Win32PopupMenu() override;
  Win32PopupMenu(const Win32PopupMenu&) = delete;
  Win32PopupMenu& operator=(const Win32PopupMenu&) = delete;

  void Popup(int x, int y) override;
  // Opened for a window that is not to become active, such as the tray
  // icon's hidden one: activating a window of ours would raise it.
  void PopupOwnedBy(HWND owner, int x, int y);

 private:
  Win32Desktop& desktop_;
  std::vector<MenuItem> items_;
  HMENU menu_ = nullptr;
};

}  // namespace tockel::platform
