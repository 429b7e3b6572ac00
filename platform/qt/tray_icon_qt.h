#pragma once
// The program's tray icon on Qt: a QSystemTrayIcon whose right click opens
// the program's menu and whose single clicks reach the program only once the
// double-click time has passed without a second click.

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/desktop.h"
#include "platform/qt/tooltip_titles.h"

namespace tockel::platform {

class QtTrayIcon final : public TrayIcon {
 public:
  QtTrayIcon(Desktop& desktop, const QIcon& icon, QMenu& menu, std::function<void(MouseButton)> on_click);

  // Set every frame, changed once a minute.
  void SetHint(const std::string& text) override;

 private:
  void Activated(QSystemTrayIcon::ActivationReason reason);

  Desktop& desktop_;
  std::function<void(MouseButton)> on_click_;
  QSystemTrayIcon icon_;
  TooltipTitles tooltip_titles_;
  std::string hint_;
  QTimer click_;
  MouseButton pending_ = MouseButton::Left;
};

}  // namespace tockel::platform
