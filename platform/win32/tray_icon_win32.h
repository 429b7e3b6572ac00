#pragma once
// The notification-area icon. A hidden window of its own takes the icon's
// notifications and the shell's "TaskbarCreated" (the shell restarted and
// forgot every icon, so ours is added again). That window's title is the
// hint, so that what the hint says can be read from outside the program (by
// an accessibility tool, or a test): the tooltip itself belongs to the shell.

#include <functional>
#include <string>

#include "platform/desktop.h"
#include "platform/win32/message_window.h"

namespace tockel::platform {

class Win32Desktop;
class Win32PopupMenu;

class Win32TrayIcon final : public TrayIcon, private MessageWindow {
 public:
  Win32TrayIcon(Win32Desktop& desktop, PopupMenu& menu, std::function<void(MouseButton)> on_click);
  ~Win32TrayIcon() override;

  // The shell took the icon (false where there is no notification area).
  bool Added() const { return added_; }
  void SetHint(const std::string& text) override;

 private:
  LRESULT OnMessage(UINT message, WPARAM w, LPARAM l) override;
  NOTIFYICONDATAW Data(UINT flags) const;
  void Add();
  // A click counts once the double-click time has passed without a second one.
  void Pending(MouseButton button);

  Win32Desktop& desktop_;
  Win32PopupMenu& menu_;
  std::function<void(MouseButton)> on_click_;
  HICON icon_ = nullptr;
  std::wstring hint_;
  std::string hint_utf8_;
  bool added_ = false;
  UINT taskbar_created_ = 0;
  MouseButton pending_ = MouseButton::Left;
  bool after_double_ = false;
};

}  // namespace tockel::platform
