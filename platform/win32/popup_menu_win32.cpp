#include "platform/win32/popup_menu_win32.h"

#include "platform/win32/desktop_win32.h"
#include "platform/win32/wide_text.h"

namespace tockel::platform {

Win32PopupMenu::Win32PopupMenu(Win32Desktop& desktop, std::vector<MenuItem> items)
    : desktop_(desktop), items_(std::move(items)), menu_(::CreatePopupMenu()) {
  for (std::size_t i = 0; i < items_.size(); ++i)
    ::AppendMenuW(menu_, MF_STRING, i + 1, WideOrEmpty(items_[i].caption).c_str());
}

Win32PopupMenu::~Win32PopupMenu() {
  if (menu_) ::DestroyMenu(menu_);
}

void Win32PopupMenu::Popup(int x, int y) {
  // The menu closes when the user clicks elsewhere only if its owner is the
  // foreground window: a window of ours that is, or else the hidden one.
  HWND owner = ::GetForegroundWindow();
  DWORD process = 0;
  if (!owner || ::GetWindowThreadProcessId(owner, &process) == 0 || process != ::GetCurrentProcessId())
    owner = desktop_.MessageHwnd();
  PopupOwnedBy(owner, x, y);
}

void Win32PopupMenu::PopupOwnedBy(HWND owner, int x, int y) {
  ::SetForegroundWindow(owner);
  const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
      menu_, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr));
  ::PostMessageW(owner, WM_NULL, 0, 0);
  if (chosen == 0 || chosen > items_.size()) return;
  const MenuItem& item = items_[chosen - 1];
  if (item.on_click) RunHandler(desktop_, item.on_click);
}

}  // namespace tockel::platform
