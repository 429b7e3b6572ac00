#include "platform/qt/message_filter.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace tockel::platform {

namespace {

QtMessageHandler g_next = nullptr;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  // The platform plugin's lament before its fatal error says the same again.
  if (type == QtWarningMsg && QLatin1String(context.category ? context.category : "") == QLatin1String("qt.qpa.plugin"))
    return;
  if (type == QtFatalMsg) {
    // Qt gives up (a platform that cannot be found or started, "-platform
    // bogus"): one line that says so, and status 1, rather than an abort
    // and its core dump. The settings were written a moment after each
    // change, so little of the user's can be lost here.
    const QString first = message.section(QLatin1Char('\n'), 0, 0);
    std::fprintf(stderr, "Tockel: %s\n", first.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
  }
  g_next(type, context, message);
}

}  // namespace

void InstallMessageFilter() {
  if (g_next == nullptr) g_next = qInstallMessageHandler(&Filter);
}

}  // namespace tockel::platform
