// tockel-render: draws one frame of the clock without a display and writes it
// as PNG, for tests, documentation and anyone who wants a picture of the clock.
// The command line is app/render_command.cpp's.

#include <memory>

#include "app/render_command.h"
#include "platform/qt/headless.h"

int main(int argc, char** argv) {
  std::unique_ptr<tockel::platform::HeadlessSession> session;
  const tockel::RenderPlatform platform{
      "tockel-render", "png",
      [&]() -> tockel::platform::Graphics& {
        session = std::make_unique<tockel::platform::HeadlessSession>(argc, argv);
        return session->graphics();
      },
      &tockel::platform::EncodePng};
  return tockel::RunRenderCommand(argc, argv, platform);
}
