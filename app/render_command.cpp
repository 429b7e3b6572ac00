// The picture tool's command line:
//
//   tockel-render --size WxH --time HH:MM:SS [--show-time] [--color N]
//                 [--out FILE] [--polygons]
//   tockel-render --window help [--wave-steps N] [--out FILE]
//   tockel-render --help
//
// --polygons prints the hour flag's corners, then the minute flag's, one line
// each as "x,y x,y x,y x,y". --window help draws the help window's 340 x 294
// picture instead, as it stands N wave steps (default 0) after its creation
// with the wave switched on. Bad arguments: a one-line error and exit status 2.

#include "app/render_command.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "clock/clock_face.h"
#include "clock/clock_control.h"
#include "help/help_window.h"
#include "platform/files.h"
#include "platform/null_desktop.h"
#include "resources/resources.h"

namespace tockel {

namespace {

// The usage text; FMT stands for the platform's file format.
std::string Usage(const std::string& fmt) {
  std::string u =
      "Usage: tockel-render --size WxH --time HH:MM:SS [--show-time] [--color N]\n"
      "                     [--out FILE.FMT] [--polygons]\n"
      "       tockel-render --window help [--wave-steps N] [--out FILE.FMT]\n"
      "\n"
      "Draws one frame of the clock without a display.\n"
      "\n"
      "  --size WxH         window size, 1x1 to 4000x4000\n"
      "  --time HH:MM:SS    the time the hands show\n"
      "  --show-time        write the time as text under the logo\n"
      "  --color N          the time text's colour, 0 to 15, others white (default 1)\n"
      "  --out FILE.FMT     write the frame as FMT\n"
      "  --polygons         print the hour flag's corners, then the minute flag's,\n"
      "                     one line each as \"x,y x,y x,y x,y\"\n"
      "  --window help      draw the help window (340 x 294) instead\n"
      "  --wave-steps N     ... as it stands N steps (0 to " + std::to_string(kMaxWaveSteps) +
      ") after its wave\n"
      "                     was switched on\n"
      "  --help             show this help\n";
  std::string upper = fmt;
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  for (std::size_t at; (at = u.find(".FMT")) != std::string::npos;) u.replace(at, 4, "." + fmt);
  for (std::size_t at; (at = u.find("FMT")) != std::string::npos;) u.replace(at, 3, upper);
  return u;
}

struct Options {
  bool usage = false;
  bool help_window = false;
  int wave_steps = -1;  // -1: not given
  int width = 0, height = 0;
  int hour = -1, minute = 0, second = 0;
  bool show_time = false;
  int color = 1;
  std::optional<std::string> out;
  bool polygons = false;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

int ParseInt(std::string_view s, std::string_view what) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) throw UsageError("bad " + std::string(what) + ": " + std::string(s));
  return v;
}

// "A<sep>B" into two integers.
std::pair<int, int> ParsePair(std::string_view s, char sep, std::string_view what) {
  const auto at = s.find(sep);
  if (at == std::string_view::npos) throw UsageError("bad " + std::string(what) + ": " + std::string(s));
  return {ParseInt(s.substr(0, at), what), ParseInt(s.substr(at + 1), what)};
}

Options Parse(int argc, char** argv) {
  Options o;
  bool have_size = false;
  std::string clock_option;  // the first option that only the clock window takes
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) throw UsageError("missing value after " + std::string(a));
      return argv[++i];
    };
    if (a != "--window" && a != "--wave-steps" && a != "--out" && clock_option.empty()) clock_option = a;
    if (a == "--help" || a == "-h") {
      o.usage = true;
      return o;
    }
    if (a == "--window") {
      const std::string_view w = value();
      if (w != "clock" && w != "help") throw UsageError("bad window, want clock or help: " + std::string(w));
      o.help_window = w == "help";
    } else if (a == "--wave-steps") {
      o.wave_steps = ParseInt(value(), "wave steps");
      if (o.wave_steps < 0 || o.wave_steps > kMaxWaveSteps)
        throw UsageError("wave steps must be 0 .. " + std::to_string(kMaxWaveSteps));
    } else if (a == "--size") {
      std::tie(o.width, o.height) = ParsePair(value(), 'x', "size");
      if (o.width < 1 || o.height < 1 || o.width > 4000 || o.height > 4000)
        throw UsageError("size must be 1x1 .. 4000x4000");
      have_size = true;
    } else if (a == "--time") {
      const std::string_view t = value();
      if (t.size() != 8 || t[2] != ':' || t[5] != ':') throw UsageError("bad time, want HH:MM:SS: " + std::string(t));
      o.hour = ParseInt(t.substr(0, 2), "hour");
      o.minute = ParseInt(t.substr(3, 2), "minutes");
      o.second = ParseInt(t.substr(6, 2), "seconds");
      if (o.hour < 0 || o.hour > 23 || o.minute < 0 || o.minute > 59 || o.second < 0 || o.second > 59)
        throw UsageError("time out of range: " + std::string(t));
    } else if (a == "--show-time") {
      o.show_time = true;
    } else if (a == "--color") {
      o.color = ParseInt(value(), "color");
    } else if (a == "--out") {
      o.out = std::string(value());
    } else if (a == "--polygons") {
      o.polygons = true;
    } else {
      throw UsageError("unknown argument: " + std::string(a));
    }
  }
  if (o.help_window) {
    if (!clock_option.empty()) throw UsageError(clock_option + " is for the clock window only");
    if (o.wave_steps < 0) o.wave_steps = 0;
    return o;
  }
  if (o.wave_steps >= 0) throw UsageError("--wave-steps needs --window help");
  if (!have_size) throw UsageError("--size WxH is required");
  if (o.hour < 0) throw UsageError("--time HH:MM:SS is required");
  return o;
}

// The picture's file, replacing an earlier one only once it is complete.
void WritePicture(const platform::Picture& picture, int w, int h, const std::string& path,
                  const RenderPlatform& platform) {
  const std::vector<unsigned char> bytes = platform.encode(picture, w, h);
  try {
    platform::WriteOutputFile(path, bytes);
  } catch (const platform::FileWriteError& e) {
    // "Stream write error" alone would not tell the user that the disk is full.
    throw std::runtime_error("Cannot write file \"" + path + "\". " +
                             (e.ErrorNumber() != 0 ? platform::ErrorDescription(e.ErrorNumber()) : e.what()));
  }
}

// The help window's picture after wave_steps steps of the wave, switched on
// right after creation, written when out is given.
void RenderHelpWindow(platform::Graphics& graphics, int wave_steps, const std::optional<std::string>& out,
                      const RenderPlatform& platform) {
  platform::NullDesktop desktop(graphics);
  // The help window's picture needs no clock: the clock steps and redraws its
  // "W" also asks for go nowhere here.
  NoClock clock;
  HelpWindow help(desktop, clock, "");
  help.Create();
  char wave_key = 'W';
  help.KeyPress(wave_key);
  for (int i = 0; i < wave_steps; ++i) help.OnWaveStep();
  if (out) WritePicture(help.Frame(), HelpWindow::kWidth, HelpWindow::kHeight, *out, platform);
}

void PrintPolygon(const std::array<Point, 4>& p) {
  std::printf("%d,%d %d,%d %d,%d %d,%d\n", p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y, p[3].X, p[3].Y);
}

}  // namespace

int RunRenderCommand(int argc, char** argv, const RenderPlatform& platform) {
  Options o;
  try {
    o = Parse(argc, argv);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "%s: %s\n", platform.program.c_str(), e.what());
    return 2;
  }
  if (o.usage) {
    std::fputs(Usage(platform.file_format).c_str(), stdout);
    return 0;
  }
  try {
    platform::Graphics& graphics = platform.graphics();
    if (o.help_window) {
      RenderHelpWindow(graphics, o.wave_steps, o.out, platform);
      return 0;
    }
    ClockFace face(graphics, graphics.PictureFromBmp(FindEmbeddedResource("BMP", "FACE")));
    RenderState s;
    s.Palette = kPalette;
    SetUpRenderState(s, o.height);
    s.ShowTime = o.show_time;
    s.TimeColor = o.color;
    face.Draw(s, o.width, o.height, platform::MakeLocalTime(2026, 12, 13, o.hour, o.minute, o.second, 0), ":");
    if (o.polygons) {
      PrintPolygon(s.flags.HourPolygon);
      PrintPolygon(s.flags.MinutePolygon);
    }
    if (o.out) WritePicture(face.Frame(), o.width, o.height, *o.out, platform);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", platform.program.c_str(), e.what());
    return 1;
  }
}

}  // namespace tockel
