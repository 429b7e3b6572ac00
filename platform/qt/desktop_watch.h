#pragma once
// Watches the X desktop for the pieces that autostart can bring up after the
// clock: a window manager (it takes our windows into its frames), a
// compositor (it takes _NET_WM_CM_S0) and a tray (_NET_SYSTEM_TRAY_S0). The
// X server reports each as an event, so an idle clock is not woken to look.
// Qt embeds a tray icon into a tray that comes later by itself; what it does
// not do is write the window states again, which a window manager or
// compositor that came later needs (measured: icewm and xcompmgr started
// after the clock left it opaque).

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>

namespace tockel::platform {

class DesktopWatch final : public QAbstractNativeEventFilter {
 public:
  // on_change runs on the GUI thread after each such event. Needs a
  // QGuiApplication; does nothing off X11.
  explicit DesktopWatch(std::function<void()> on_change);
  ~DesktopWatch() override;
  DesktopWatch(const DesktopWatch&) = delete;
  DesktopWatch& operator=(const DesktopWatch&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  std::function<void()> on_change_;
  bool installed_ = false;
  // Calls queued for on_change_ die with it.
  QObject context_;
};

}  // namespace tockel::platform
