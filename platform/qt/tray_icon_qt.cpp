/*
 * Wraps a QSystemTrayIcon: each activation stores its button and restarts a single-shot timer of
 * the double-click interval, and only when that timer runs out does the stored button reach the
 * program's handler.
 */
#include "platform/qt/tray_icon_qt.h"

#include <QApplication>
#include <utility>

namespace tockel::platform {

QtTrayIcon::QtTrayIcon(Desktop& desktop, const QIcon& icon, QMenu& menu, std::function<void(MouseButton)> on_click)
    : desktop_(desktop), on_click_(std::move(on_click)), icon_(icon) {
  icon_.setContextMenu(&menu);
  click_.setSingleShot(true);
  QObject::connect(&click_, &QTimer::timeout, [this] {
    if (on_click_) RunHandler(desktop_, [this] { on_click_(pending_); });
  });
  QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason r) { Activated(r); });
  icon_.show();
}

void QtTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::DoubleClick:
      click_.stop();  // a double click is no click at all
      return;
    case QSystemTrayIcon::Trigger: pending_ = MouseButton::Left; break;
    case QSystemTrayIcon::Context: pending_ = MouseButton::Right; break;
    case QSystemTrayIcon::MiddleClick: pending_ = MouseButton::Middle; break;
    default: return;
  }
  // A further click within the interval restarts the wait, so only the last click's button is
  // reported.
  click_.start(QApplication::doubleClickInterval());
}

void QtTrayIcon::SetHint(const std::string& text) {
  // The hint is set every frame, so an unchanged text skips the tooltip update.
  if (text == hint_) return;
  hint_ = text;
  icon_.setToolTip(QString::fromStdString(text));
}

}  // namespace tockel::platform
