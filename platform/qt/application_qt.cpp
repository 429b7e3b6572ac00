#include "platform/qt/application_qt.h"

#include <QApplication>
#include <QDialog>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/posix/runtime_dir.h"
#include "platform/qt/canvas_qt.h"
#include "platform/qt/desktop_qt.h"
#include "platform/qt/display_choice.h"
#include "platform/qt/message_filter.h"
#include "platform/qt/session_end.h"
#include "platform/qt/session_instance.h"
#include "platform/qt/system_qt.h"

namespace tockel::platform {

namespace {

// The clock's pictures are drawn pixel for pixel, and its sizes (32 to 1000,
// the help window's 340 x 294) are counted in screen pixels: one frame pixel
// is one device pixel, on every screen. Qt's scaling by a device pixel ratio
// would stretch each frame (blurred or uneven at 1.25 and 1.5) and cut the
// window's shape from the unscaled frame, so it is switched off for the
// process, before Qt reads it. Text in menus and message boxes still follows
// the desktop's font DPI (Xft.dpi), which Qt applies to point sizes.
void OnePixelPerFramePixel() {
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_USE_PHYSICAL_DPI"}) unsetenv(name);
}

// Chooses the platform before the application object exists: without a
// display, Qt would abort with advice that does not fit.
int& WithDisplay(int& argc, char** argv) {
  InstallMessageFilter();
  TakeDisplayArguments(argc, argv);
  const DisplayChoice choice = ChooseDisplay();
  if (choice.kind == DisplayKind::None) {
    std::fprintf(stderr, "%s\n", choice.problem.c_str());
    std::exit(1);
  }
  OnePixelPerFramePixel();
  return argc;
}

// One line on standard error, and the end of a start that must not go on.
[[noreturn]] void Refuse(const std::string& line) {
  std::fprintf(stderr, "Tockel: %s\n", line.c_str());
  std::exit(1);
}

}  // namespace

struct QtApplication::Impl {
  Impl(int& argc, char** argv) : app(WithDisplay(argc, argv), argv), desktop(graphics, QtDesktop::ProgramIcon()) {
    // A peer that hangs up (a later start that gave up waiting) must not end
    // the clock when it writes.
    std::signal(SIGPIPE, SIG_IGN);
    // The end of the session is heard from here on, before anything can show
    // a message box.
    session_end = std::make_unique<SessionEnd>([this] { OnSessionEnd(); }, [this] { return desktop.Ending(); });
    if (OnNativeWayland()) std::fprintf(stderr, "%s\n", NativeWaylandLimits().c_str());
    // The clock lives on in the tray while no window of it is shown; only
    // closing the clock window ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QtDesktop::ProgramIcon());
  }

  // Before the program has set its handler (it is still starting, perhaps
  // showing a message box), the end is kept for when it has: closing then
  // saves settings that have been read in full. The box is answered, and
  // later ones go to standard error, as nobody may be there to answer them.
  void OnSessionEnd() {
    if (session_end_handler) {
      session_end_handler();
      return;
    }
    end_pending = true;
    desktop.MessagesToStandardError();
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->reject();
  }
  QApplication app;
  QtGraphics graphics;
  QtDesktop desktop;
  QtClock clock;
  QtFontTable fonts;
  std::unique_ptr<SessionEnd> session_end;
  std::function<void()> session_end_handler;
  bool end_pending = false;
  std::unique_ptr<SessionInstance> instance;
};

QtApplication::QtApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {}

QtApplication::~QtApplication() = default;

void QtApplication::SetTitle(const std::string& title) {
  // Only the application name: a display name would be appended to every
  // window's caption.
  QApplication::setApplicationName(QString::fromStdString(title));
}

void QtApplication::SetSessionEndHandler(std::function<void()> handler) {
  impl_->session_end_handler = std::move(handler);
  if (impl_->end_pending && !impl_->desktop.Ending()) impl_->session_end_handler();
}

bool QtApplication::AnotherClockRuns() {
  std::string directory;
  try {
    directory = RendezvousDirectory();
  } catch (const RuntimeDirectoryError& e) {
    Refuse(std::string("cannot tell whether a clock already runs on this display. ") + e.what());
  }
  impl_->instance = std::make_unique<SessionInstance>(directory, SessionInstanceName());
  switch (impl_->instance->Claim()) {
    case SessionInstance::Result::kFirst:
      return false;
    case SessionInstance::Result::kAnswered:
      return true;
    case SessionInstance::Result::kNoAnswer:
      Refuse("a clock already runs on this display but did not answer; it was left running as it is.");
    case SessionInstance::Result::kUnknown:
      break;
  }
  Refuse("cannot tell whether a clock already runs on this display. " + impl_->instance->Problem());
}

void QtApplication::SetLaterStartHandler(std::function<void()> handler) {
  if (impl_->instance) impl_->instance->SetOnLaterStart(std::move(handler));
}

Desktop& QtApplication::desktop() { return impl_->desktop; }
Clock& QtApplication::clock() { return impl_->clock; }
FontTable& QtApplication::fonts() { return impl_->fonts; }

int QtApplication::Run() { return QApplication::exec(); }

}  // namespace tockel::platform
