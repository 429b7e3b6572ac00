#pragma once
// A Qt session without a display, for tools that render pictures: the
// offscreen platform, our pixel font registered from the embedded resource.

#include <memory>
#include <vector>

#include "platform/canvas.h"

namespace tockel::platform {

class HeadlessSession {
 public:
  HeadlessSession(int& argc, char** argv);
  ~HeadlessSession();
  Graphics& graphics();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The top-left w x h pixels of a picture made by QtGraphics, as a PNG file's
// bytes. Throws std::runtime_error when Qt cannot encode them.
std::vector<unsigned char> EncodePng(const Picture& picture, int w, int h);

// Registers the embedded pixel font with Qt's font database for this process.
// Returns false when Qt rejects it.
bool RegisterEmbeddedPixelFont();

}  // namespace tockel::platform
