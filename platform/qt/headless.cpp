#include "platform/qt/headless.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <stdexcept>

#include "platform/qt/canvas_qt.h"
#include "platform/qt/message_filter.h"
#include "resources/resources.h"

namespace tockel::platform {

namespace {
// Rendering must not depend on a display being there, nor on its DPI.
int& Offscreen(int& argc) {
  InstallMessageFilter();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return argc;
}
}  // namespace

// Qt sees the program's name only: the command line is the program's, and Qt
// would take "-platform", "-display" and the like in it for its own.
struct HeadlessSession::Impl {
  explicit Impl(char* program) : arguments{program, nullptr}, app(Offscreen(argc), arguments) {}
  int argc = 1;
  char* arguments[2];
  QGuiApplication app;
  QtGraphics graphics;
};

HeadlessSession::HeadlessSession(int& argc, char** argv)
    : impl_(std::make_unique<Impl>(argc > 0 ? argv[0] : const_cast<char*>("tockel-render"))) {
  RegisterEmbeddedPixelFont();
}

HeadlessSession::~HeadlessSession() = default;

Graphics& HeadlessSession::graphics() { return impl_->graphics; }

bool RegisterEmbeddedPixelFont() {
  const auto bytes = tockel::FindEmbeddedResource("TTF", "commie");
  const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  return QFontDatabase::addApplicationFontFromData(data) >= 0;
}

std::vector<unsigned char> EncodePng(const Picture& picture, int w, int h) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!ImageOf(picture).copy(0, 0, w, h).save(&buffer, "PNG")) throw std::runtime_error("cannot encode the picture as PNG");
  return {bytes.begin(), bytes.end()};
}

}  // namespace tockel::platform
