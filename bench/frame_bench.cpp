// How long one whole clock frame takes, against the physical floor of
// touching the same bytes: a memset and a memcpy of the frame's size.
// After the run it prints each frame time as a multiple of its memset floor,
// and what the picture tool's largest --wave-steps costs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "app/render_command.h"
#include "clock/clock_control.h"
#include "clock/clock_face.h"
#include "help/help_window.h"
#include "platform/null_desktop.h"
#include "platform/qt/headless.h"
#include "resources/resources.h"

namespace {

using namespace tockel;

platform::HeadlessSession* g_session = nullptr;
std::map<int, double> g_frame_ns, g_memset_ns, g_memcpy_ns;
double g_wave_step_ns = 0;

// Bytes a frame of a W x W window writes: the image with its 10-pixel margin.
std::size_t FrameBytes(int w) { return static_cast<std::size_t>(w + 10) * static_cast<std::size_t>(w + 10) * 4; }

// A clock face of a w x w window and its render state, as the clock makes them.
struct Face {
  Face(int w, bool show_time) : face(g_session->graphics(), g_session->graphics().PictureFromBmp(FindEmbeddedResource("BMP", "FACE"))) {
    s.Palette = kPalette;
    SetUpRenderState(s, w);
    s.ShowTime = show_time;
  }
  ClockFace face;
  RenderState s;
};

void BM_Frame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  Face f(w, state.range(1) != 0);
  int second = 0;
  for (auto _ : state) {
    second = (second + 1) % 60;
    f.face.Invalidate();
    benchmark::DoNotOptimize(f.face.Draw(f.s, w, w, platform::MakeLocalTime(2026, 12, 13, 22, 10, second, 0), ":"));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FrameBytes(w)));
}

// What an idle clock draws on each tick: ticks 2.5 s apart, so that only the
// minute flag moves (now and then the hour flag and the text too), and only
// the parts they cover are drawn again.
void BM_Tick(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  Face f(w, true);
  long long ms = 0;
  for (auto _ : state) {
    ms = (ms + 2500) % (24LL * 3600 * 1000);
    const auto t = platform::MakeLocalTime(2026, 12, 13, static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                                           static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
    benchmark::DoNotOptimize(f.face.Draw(f.s, w, w, t, ":"));
  }
}

void BM_Memset(benchmark::State& state) {
  std::vector<unsigned char> buf(FrameBytes(static_cast<int>(state.range(0))));
  int v = 0;
  for (auto _ : state) {
    std::memset(buf.data(), ++v & 0xFF, buf.size());
    benchmark::ClobberMemory();
  }
}

void BM_Memcpy(benchmark::State& state) {
  const std::size_t n = FrameBytes(static_cast<int>(state.range(0)));
  std::vector<unsigned char> a(n, 1), b(n);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), n);
    benchmark::ClobberMemory();
  }
}

// One step of the help window's rippling logo, as tockel-render --wave-steps
// takes them: every logo row drawn again, then the logo's area composed.
void BM_WaveStep(benchmark::State& state) {
  platform::NullDesktop desktop(g_session->graphics());
  NoClock clock;
  HelpWindow help(desktop, clock, "");
  help.Create();
  char wave_key = 'W';
  help.KeyPress(wave_key);
  for (auto _ : state) help.OnWaveStep();
}

// Second argument: whether the frame writes the time text.
BENCHMARK(BM_Frame)->Args({239, 1})->Args({1000, 1})->Args({239, 0})->Args({1000, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tick)->Arg(239)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memset)->Arg(239)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Arg(239)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveStep)->Unit(benchmark::kMicrosecond);

// Collects the per-iteration times as the runs finish, for the summary.
class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      const std::string name = r.benchmark_name();
      const int arg = std::atoi(name.substr(name.find('/') + 1).c_str());
      const double ns = r.GetAdjustedCPUTime() * 1000.0;  // reported in microseconds
      if (name.rfind("BM_Frame", 0) == 0 && name.back() == '1') g_frame_ns[arg] = ns;
      if (name.rfind("BM_Memset", 0) == 0) g_memset_ns[arg] = ns;
      if (name.rfind("BM_Memcpy", 0) == 0) g_memcpy_ns[arg] = ns;
      if (name.rfind("BM_WaveStep", 0) == 0) g_wave_step_ns = ns;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::HeadlessSession session(argc, argv);
  g_session = &session;
  benchmark::Initialize(&argc, argv);
  Summary reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nframe CPU time with the time text, as a multiple of its floor (aim: 20x at 239, 10x at 1000):\n");
  for (const auto& [w, ns] : g_frame_ns)
    std::printf("  %4d x %-4d  frame %8.1f us   %5.1f x memset   %5.1f x memcpy\n", w, w, ns / 1000.0,
                ns / g_memset_ns[w], ns / g_memcpy_ns[w]);
  if (g_wave_step_ns > 0)
    std::printf("\nwave step %.1f us: tockel-render --wave-steps %d draws its steps in %.2f s\n", g_wave_step_ns / 1000.0,
                kMaxWaveSteps, g_wave_step_ns * kMaxWaveSteps / 1e9);
  benchmark::Shutdown();
  return 0;
}
