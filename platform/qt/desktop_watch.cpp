#include "platform/qt/desktop_watch.h"

#include <QCoreApplication>
#include <QTimer>
#include <utility>

#include "platform/qt/x11_qt.h"

namespace tockel::platform {

DesktopWatch::DesktopWatch(std::function<void()> on_change) : on_change_(std::move(on_change)) {
  if (!x11::Available()) return;
  x11::WatchSelectionOwner("_NET_WM_CM_S0");
  x11::WatchSelectionOwner("_NET_SYSTEM_TRAY_S0");
  QCoreApplication::instance()->installNativeEventFilter(this);
  installed_ = true;
}

DesktopWatch::~DesktopWatch() {
  if (installed_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool DesktopWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type == "xcb_generic_event_t" && x11::IsDesktopChange(message)) {
    // After Qt has handled the event itself (a reparented window's new
    // position, for one), not from inside its event dispatch.
    QTimer::singleShot(0, &context_, [this] { on_change_(); });
  }
  return false;
}

}  // namespace tockel::platform
