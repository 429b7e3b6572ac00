/*
 * Implements the desktop on Qt: it makes windows, timers, menus and tray icons bound to itself,
 * and keeps a list of the windows alive so it can tell them when the desktop or the monitors
 * change. The constructor wires two sources of such news: the DesktopWatch callback, which calls
 * DesktopChanged on each registered window, and Qt's screen signals, which queue MonitorsChanged.
 * The list holds plain pointers, so a window must Unregister before it is destroyed. Quit marks
 * the program as ending at once and leaves the event loop later, from a queued call.
 */
#include "platform/qt/desktop_qt.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QImageReader>
#include <QMessageBox>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/qt/desktop_watch.h"
#include "platform/qt/popup_menu_qt.h"
#include "platform/qt/timer_qt.h"
#include "platform/qt/tray_icon_qt.h"
#include "platform/qt/window_qt.h"
#include "platform/qt/x11_qt.h"
#include "resources/resources.h"

namespace tockel::platform {

namespace {
QString FromStd(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

QtDesktop::QtDesktop(Graphics& graphics, QIcon tray_icon)
    : graphics_(graphics),
      tray_icon_(std::move(tray_icon)),
      watch_(std::make_unique<DesktopWatch>([this] {
        for (QtWindow* w : windows_) w->DesktopChanged();
      })) {
  // After Qt has finished with the change: while it reports a monitor gone,
  // its list of screens may still hold it.
  const auto changed = [this] {
    // The context object ties the queued call to monitor_watch_, so it is dropped if the desktop
    // is destroyed first; each signal in a burst queues its own call.
    QTimer::singleShot(0, &monitor_watch_, [this] {
      for (QtWindow* w : windows_) w->MonitorsChanged();
    });
  };
  // Screens present now are connected below; each screen added later is connected in the
  // screenAdded handler, so every screen's geometry is followed.
  const auto watch = [this, changed](QScreen* s) {
    QObject::connect(s, &QScreen::geometryChanged, &monitor_watch_, changed);
  };
  for (QScreen* s : QGuiApplication::screens()) watch(s);
  QObject::connect(qApp, &QGuiApplication::screenAdded, &monitor_watch_, [watch, changed](QScreen* s) {
    watch(s);
    changed();
  });
  QObject::connect(qApp, &QGuiApplication::screenRemoved, &monitor_watch_, changed);
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, &monitor_watch_, changed);
}

QtDesktop::~QtDesktop() = default;

void QtDesktop::Register(QtWindow* window) { windows_.push_back(window); }

void QtDesktop::Unregister(QtWindow* window) { std::erase(windows_, window); }

QIcon QtDesktop::ProgramIcon() {
  const auto bytes = FindEmbeddedResource("ICO", "TOCKEL");
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "ico");
  QIcon icon;
  // An ICO file may hold several sizes; each is read in turn. When the reader reports no count
  // (0), one read is still tried. With a count of 3, images 0, 1 and 2 are read, jumping before 1
  // and 2; a failed jump ends the loop, and null images are skipped, so the icon may come out
  // empty.
  for (int i = 0; i < std::max(reader.imageCount(), 1); ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    const QImage img = reader.read();
    if (!img.isNull()) icon.addPixmap(QPixmap::fromImage(img));
  }
  return icon;
}

namespace {
Rect RectOf(const QScreen* screen) {
  // No primary screen yields an empty Rect rather than a null dereference.
  if (!screen) return Rect{};
  const QRect g = screen->geometry();
  // Right and bottom lie one past the last pixel: a screen at (1920, 0) sized 1280 x 1024 gives
  // {1920, 0, 3200, 1024}.
  return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}
}  // namespace

Rect QtDesktop::ScreenRect() { return RectOf(QGuiApplication::primaryScreen()); }

std::vector<Rect> QtDesktop::Monitors() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  // The primary screen always comes first; the rest follow in Qt's order. With no primary, the
  // first entry is empty and every screen follows it.
  std::vector<Rect> monitors{RectOf(primary)};
  for (const QScreen* s : QGuiApplication::screens())
    if (s != primary) monitors.push_back(RectOf(s));
  return monitors;
}

std::unique_ptr<Window> QtDesktop::NewWindow(const WindowOptions& options, WindowEvents& events) {
  return std::make_unique<QtWindow>(*this, options, events);
}

std::unique_ptr<Timer> QtDesktop::NewTimer(int interval_ms, std::function<void()> on_timer) {
  return std::make_unique<QtTimer>(*this, interval_ms, std::move(on_timer));
}

std::unique_ptr<PopupMenu> QtDesktop::NewPopupMenu(std::vector<MenuItem> items) {
  return std::make_unique<QtPopupMenu>(*this, std::move(items));
}

std::unique_ptr<TrayIcon> QtDesktop::NewTrayIcon(PopupMenu& menu, std::function<void(MouseButton)> on_click) {
  // On X11 the icon is made also while there is no tray: Qt embeds it as
  // soon as one appears (a panel that autostart brings up after the clock).
  if (!QSystemTrayIcon::isSystemTrayAvailable() && !x11::Available()) return nullptr;
  // The menu must come from NewPopupMenu: a dynamic_cast to a reference throws std::bad_cast for
  // any other kind.
  return std::make_unique<QtTrayIcon>(*this, tray_icon_, dynamic_cast<QtPopupMenu&>(menu).menu(),
                                      std::move(on_click));
}

void QtDesktop::ShowError(const std::string& caption, const std::string& message) {
  if (messages_to_stderr_) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
    return;
  }
  QMessageBox::critical(nullptr, FromStd(caption), FromStd(message));
}

void QtDesktop::ShellOpen(const std::string& url) { QDesktopServices::openUrl(QUrl(FromStd(url))); }

void QtDesktop::Quit() {
  // Set before the queued exit runs, so close requests that arrive in between already see
  // Ending().
  ending_ = true;
  // exit rather than quit: quit first asks every window to close, and ours
  // refuse the window manager's close.
  QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace tockel::platform
