// tockel-render.exe: draws one frame of the clock without a window and writes
// it as BMP: the same command line and the same pixels as tockel-render on
// Linux (app/render_command.cpp).

#include <memory>

#include "app/render_command.h"
#include "platform/win32/bmp_writer.h"
#include "platform/win32/graphics_win32.h"
#include "platform/win32/memory_font.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
  tockel::platform::Win32Graphics graphics;
  std::unique_ptr<tockel::platform::MemoryFont> font;
  const tockel::RenderPlatform platform{
      "tockel-render", "bmp",
      [&]() -> tockel::platform::Graphics& {
        // The pixel font for this process only: a picture tool leaves the
        // session's font table alone.
        font = std::make_unique<tockel::platform::MemoryFont>(tockel::FindEmbeddedResource("TTF", "COMMIE"));
        return graphics;
      },
      &tockel::platform::EncodeBmp};
  return tockel::RunRenderCommand(argc, argv, platform);
}
