#include "platform/qt/application_qt.h"

#include <QApplication>

#include "platform/qt/canvas_qt.h"
#include "platform/qt/desktop_qt.h"
#include "platform/qt/system_qt.h"

namespace tockel::platform {

struct QtApplication::Impl {
  Impl(int& argc, char** argv) : app(argc, argv), desktop(graphics, QtDesktop::ProgramIcon()) {
    // The clock lives on in the tray while no window of it is shown; only
    // closing the clock window ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QtDesktop::ProgramIcon());
  }
  QApplication app;
  QtGraphics graphics;
  QtDesktop desktop;
  QtClock clock;
  QtFontTable fonts;
};

QtApplication::QtApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {}

QtApplication::~QtApplication() = default;

void QtApplication::SetTitle(const std::string& title) {
  // Only the application name: a display name would be appended to every
  // window's caption.
  QApplication::setApplicationName(QString::fromStdString(title));
}

Desktop& QtApplication::desktop() { return impl_->desktop; }
Clock& QtApplication::clock() { return impl_->clock; }
FontTable& QtApplication::fonts() { return impl_->fonts; }

int QtApplication::Run() { return QApplication::exec(); }

}  // namespace tockel::platform
