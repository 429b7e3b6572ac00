#pragma once
// The picture tool's command line and its drawing, shared by tockel-render
// (Qt, PNG) and tockel-render.exe (Win32, BMP): the same options draw the
// same frame through ClockFace and HelpWindow on a desktop without windows.

#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace tockel {

// What a platform lends the picture tool: its graphics, made only once the
// command line is known to be good, and an encoder of the finished picture's
// top-left w x h pixels into the bytes of a file.
struct RenderPlatform {
  std::string program;      // for messages: "tockel-render"
  std::string file_format;  // as the usage shows the output: "png", "bmp"
  std::function<platform::Graphics&()> graphics;
  std::function<std::vector<unsigned char>(const platform::Picture& picture, int w, int h)> encode;
};

// The most wave steps the tool takes: a step costs some 40 us of CPU time in
// a Release build (bench/frame_bench's BM_WaveStep), so these take under half
// a second, where a million took most of a minute. The logo repeats itself
// every 105 steps, so no picture is out of reach.
inline constexpr int kMaxWaveSteps = 10000;

// Runs the tool; returns the exit status (2 for a bad command line, 1 when
// drawing or writing fails, with a message). The picture is written whole or
// not at all: an earlier file of its name stays as it was until the new one
// is complete.
int RunRenderCommand(int argc, char** argv, const RenderPlatform& platform);

}  // namespace tockel
