#pragma once
// The picture tool's command line and its drawing, shared by tockel-render
// (Qt, PNG) and tockel-render.exe (Win32, BMP): the same options draw the
// same frame through ClockFace and HelpWindow on a desktop without windows.

#include <functional>
#include <string>

#include "platform/canvas.h"

namespace tockel {

// What a platform lends the picture tool: its graphics, made only once the
// command line is known to be good, and a writer of the finished picture.
struct RenderPlatform {
  std::string program;      // for messages: "tockel-render"
  std::string file_format;  // as the usage shows the output: "png", "bmp"
  std::function<platform::Graphics&()> graphics;
  std::function<void(const platform::Picture& picture, int w, int h, const std::string& path)> save;
};

// Runs the tool; returns the exit status (2 for a bad command line, 1 when
// drawing or writing fails).
int RunRenderCommand(int argc, char** argv, const RenderPlatform& platform);

}  // namespace tockel
