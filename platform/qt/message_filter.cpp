#include "platform/qt/message_filter.h"

#include <QString>
#include <QtGlobal>

namespace tockel::platform {

namespace {

QtMessageHandler g_next = nullptr;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  g_next(type, context, message);
}

}  // namespace

void InstallMessageFilter() {
  if (g_next == nullptr) g_next = qInstallMessageHandler(&Filter);
}

}  // namespace tockel::platform
