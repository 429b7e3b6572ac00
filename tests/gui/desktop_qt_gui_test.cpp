// The Qt desktop, clock and font table on the offscreen platform: the window's
// shape follows the key colour, keys arrive as characters, the program does
// not hear its own geometry back, timers survive what their handlers do, the
// clock counts from the right day, and fonts are removed under any spelling
// of their path. What needs a real X server is in tests/desktop.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <array>
#include <chrono>
#include <limits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/qt/canvas_qt.h"
#include "platform/qt/desktop_qt.h"
#include "platform/qt/system_qt.h"
#include "platform/top_level_window.h"
#include "resources/resources.h"
#include "wait_for.h"

namespace tockel::platform {
namespace {

using testing_gui::WaitFor;

// Regions compared by the pixels they cover, whatever their rectangles.
bool SameArea(const QRegion& a, const QRegion& b) { return a.xored(b).isEmpty(); }

struct Recorder : WindowEvents {
  std::vector<int> keys;
  std::vector<std::pair<int, int>> resized, moved;
  void KeyPress(char& key) override { keys.push_back(static_cast<unsigned char>(key)); }
  void MouseDown(MouseButton, int, int) override {}
  void DblClick(int, int) override {}
  void Resized(int w, int h) override { resized.emplace_back(w, h); }
  void Moved(int l, int t) override { moved.emplace_back(l, t); }
  void Activated() override {}
};

class QtDesktopTest : public ::testing::Test {
 protected:
  QtDesktopTest() : desktop_(graphics_, QIcon()) {}

  std::unique_ptr<Window> NewWindow(int w, int h) {
    WindowOptions o;
    o.left = 40;
    o.top = 30;
    o.width = w;
    o.height = h;
    o.class_name = "desktopTest";
    auto window = desktop_.NewWindow(o, events_);
    widget_ = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (dynamic_cast<Window*>(t) == window.get()) widget_ = t;
    return window;
  }

  QtGraphics graphics_;
  QtDesktop desktop_;
  Recorder events_;
  QWidget* widget_ = nullptr;
};

TEST_F(QtDesktopTest, ShapeIsThePixelsThatAreNotTheKeyColour) {
  auto window = NewWindow(20, 10);
  ASSERT_NE(widget_, nullptr);
  auto frame = graphics_.NewBitmap(20, 10);
  frame->FillRect({0, 0, 20, 10}, kKeyColor);
  frame->FillRect({2, 1, 8, 9}, kBlue);       // a block of rows with one run
  frame->FillRect({12, 4, 15, 6}, kRed);      // rows with two runs
  frame->FillRect({5, 4, 6, 6}, kKeyColor);   // a key-coloured hole in the block
  window->Present(*frame);
  QRegion expected;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      if (frame->Pixel(x, y) != kKeyColor) expected += QRect(x, y, 1, 1);
  EXPECT_TRUE(SameArea(widget_->windowHandle()->mask(), expected));
  // The window's mask only: a widget's mask would also clip its painting, and
  // pixels a picture gives up would keep their old colour.
  EXPECT_TRUE(widget_->mask().isEmpty());

  // Presenting the same picture again keeps the shape; a changed one replaces it.
  window->Present(*frame);
  EXPECT_TRUE(SameArea(widget_->windowHandle()->mask(), expected));
  frame->FillRect({12, 4, 15, 6}, kKeyColor);
  window->Present(*frame);
  EXPECT_TRUE(SameArea(widget_->windowHandle()->mask(), expected - QRegion(12, 4, 3, 2)));

  // A present of known changed parts rescans only their pixels: a change in
  // them shows, and the rest keeps its shape, also where a run crosses a
  // part's edge.
  frame->FillRect({0, 7, 5, 9}, kKeyColor);
  const Rect rows[] = {{0, 7, 20, 9}};
  window->Present(*frame, rows);
  EXPECT_TRUE(SameArea(widget_->windowHandle()->mask(), expected - QRegion(12, 4, 3, 2) - QRegion(0, 7, 5, 2)));
  frame->FillRect({12, 4, 15, 6}, kBlue);
  frame->FillRect({6, 2, 7, 3}, kKeyColor);  // splits the block's run on row 2
  const Rect two[] = {{12, 4, 15, 6}, {4, 1, 7, 3}};
  window->Present(*frame, two);
  EXPECT_TRUE(SameArea(widget_->windowHandle()->mask(), expected - QRegion(0, 7, 5, 2) - QRegion(6, 2, 1, 1)));
  frame->FillRect({6, 2, 7, 3}, kBlue);  // and joins it again
  const Rect mend[] = {{6, 2, 7, 3}};
  window->Present(*frame, mend);
  EXPECT_TRUE(SameArea(widget_->windowHandle()->mask(), expected - QRegion(0, 7, 5, 2)));
}

TEST_F(QtDesktopTest, AnAllKeyColouredFrameLeavesNothingOfTheWindow) {
  auto window = NewWindow(16, 16);
  ASSERT_NE(widget_, nullptr);
  auto frame = graphics_.NewBitmap(16, 16);
  frame->FillRect({0, 0, 16, 16}, kKeyColor);
  window->Present(*frame);
  // An empty mask would mean "no mask": the whole window.
  EXPECT_FALSE(widget_->windowHandle()->mask().isEmpty());
  EXPECT_TRUE(widget_->windowHandle()->mask().intersected(QRect(0, 0, 16, 16)).isEmpty());
}

TEST_F(QtDesktopTest, ALargerCanvasShowsOnlyItsTopLeftWindowSizedPart) {
  auto window = NewWindow(8, 8);
  ASSERT_NE(widget_, nullptr);
  auto frame = graphics_.NewBitmap(30, 30);
  frame->FillRect({0, 0, 30, 30}, kBlue);
  window->Present(*frame);
  EXPECT_TRUE(SameArea(widget_->windowHandle()->mask(), QRegion(0, 0, 8, 8)));
}

TEST_F(QtDesktopTest, KeysArriveAsTheirCharacters) {
  auto window = NewWindow(10, 10);
  ASSERT_NE(widget_, nullptr);
  auto press = [&](int key, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget_, &e);
  };
  press(Qt::Key_Z, "z");
  press(Qt::Key_BracketRight, "]");
  press(Qt::Key_Escape, "");  // Escape counts even without text
  press(Qt::Key_Shift, "");   // no character, no key press
  press(Qt::Key_T, "T");
  EXPECT_EQ(events_.keys, (std::vector<int>{'z', ']', 27, 'T'}));
}

TEST_F(QtDesktopTest, TheProgramDoesNotHearItsOwnGeometryBack) {
  auto window = NewWindow(50, 50);
  window->Show();
  ASSERT_TRUE(WaitFor([&] { return widget_->isVisible(); }));
  window->SetGeometry(70, 80, 90, 90);
  QApplication::processEvents();
  EXPECT_TRUE(events_.resized.empty());
  EXPECT_TRUE(events_.moved.empty());
  EXPECT_EQ(window->Left(), 70);
  EXPECT_EQ(window->Top(), 80);
  // A change the program did not ask for is reported (the size forced, as by
  // a compositor that goes over the size hints); the size comes as the
  // window system's, which the widget's fixed size does not bound.
  widget_->move(5, 6);
  widget_->windowHandle()->resize(33, 44);
  ASSERT_TRUE(WaitFor([&] { return !events_.moved.empty() && !events_.resized.empty(); }));
  EXPECT_EQ(events_.moved.back(), std::make_pair(5, 6));
  EXPECT_EQ(events_.resized.back(), std::make_pair(33, 44));
}

// Minimum and maximum size alike, renewed with every size the program asks
// for: window managers then offer no resize, and tiling ones float the window.
TEST_F(QtDesktopTest, TheSizeIsFixedAtEverySizeAskedFor) {
  auto window = NewWindow(50, 50);
  for (const QSize size : {QSize(50, 50), QSize(90, 90), QSize(32, 40)}) {
    window->SetGeometry(10, 20, size.width(), size.height());
    EXPECT_EQ(widget_->minimumSize(), size);
    EXPECT_EQ(widget_->maximumSize(), size);
    EXPECT_EQ(widget_->size(), size);
  }
}

// Stored settings can hold any position and size. What reaches the window is
// what X can hold (16-bit positions and sizes), computed without overflow:
// the sanitizer build stops at the first signed overflow.
TEST_F(QtDesktopTest, ExtremeGeometryIsClampedToWhatTheDesktopCanHold) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const std::array<int, 6> values = {kMin, kMin + 1, -40000, 40000, kMax - 1, kMax};
  auto frame = graphics_.NewBitmap(40, 40);
  frame->FillRect({0, 0, 40, 40}, kBlue);
  for (int v : values) {
    WindowOptions o;
    o.left = v, o.top = v, o.width = v, o.height = v;
    auto window = desktop_.NewWindow(o, events_);
    window->Show();
    for (int w : values) {
      window->SetGeometry(v, w, w, v);
      window->Present(*frame);
      const QRect g = dynamic_cast<QWidget*>(window.get())->geometry();
      EXPECT_GE(g.left(), -32768) << v << " " << w;
      EXPECT_LE(g.left(), 32767) << v << " " << w;
      EXPECT_GE(g.top(), -32768) << v << " " << w;
      EXPECT_LE(g.top(), 32767) << v << " " << w;
      EXPECT_GE(g.width(), 1) << v << " " << w;
      EXPECT_LE(g.width(), 32767) << v << " " << w;
      EXPECT_GE(g.height(), 1) << v << " " << w;
      EXPECT_LE(g.height(), 32767) << v << " " << w;
    }
    QApplication::processEvents();
  }
  // Clamping is no change of the desktop's: the program hears none back.
  EXPECT_TRUE(events_.moved.empty());
  EXPECT_TRUE(events_.resized.empty());
}

// A window at an extreme stored place opens its menu at the mouse, as near as
// a screen point can be, without overflowing Left + x.
TEST_F(QtDesktopTest, MenuOfAWindowAtAnExtremePlaceOpensWithoutOverflow) {
  struct MenuSpy : PopupMenu {
    std::vector<std::pair<int, int>> at;
    void Popup(int x, int y) override { at.emplace_back(x, y); }
  } menu;
  struct PlainWindow : TopLevelWindow {
    using TopLevelWindow::TopLevelWindow;
    void KeyPress(char&) override {}
    void MouseDown(MouseButton, int, int) override {}
    void DblClick(int, int) override {}
    void Activated() override {}
  };
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  TopLevelWindow::Layout layout;
  layout.window.width = layout.window.height = 50;
  PlainWindow form(desktop_, layout);
  form.SetLeft(kMax);
  form.SetTop(kMin);
  form.DragOrMenu(MouseButton::Right, 20, -5, &menu);
  form.SetLeft(kMax - 30);
  form.SetTop(kMin + 30);
  form.DragOrMenu(MouseButton::Right, 20, -5, &menu);
  EXPECT_EQ(menu.at, (std::vector<std::pair<int, int>>{{kMax, kMin}, {kMax - 10, kMin + 25}}));
}

TEST_F(QtDesktopTest, TimerStopsWhenItsHandlerDisablesIt) {
  int calls = 0;
  std::unique_ptr<Timer> timer;
  timer = desktop_.NewTimer(1, [&] {
    if (++calls == 3) timer->SetEnabled(false);
  });
  EXPECT_TRUE(timer->Enabled());
  ASSERT_TRUE(WaitFor([&] { return calls == 3; }));
  // Long enough for several more ticks, had it kept running.
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(timer->Enabled());

  timer->SetEnabled(true);
  ASSERT_TRUE(WaitFor([&] { return calls > 3; }));
}

TEST_F(QtDesktopTest, TimerMayBeDestroyedByItsOwnHandler) {
  int calls = 0;
  std::unique_ptr<Timer> timer;
  timer = desktop_.NewTimer(1, [&] {
    ++calls;
    timer.reset();
  });
  ASSERT_TRUE(WaitFor([&] { return calls == 1; }));
  EXPECT_EQ(timer, nullptr);
}

TEST_F(QtDesktopTest, MenuItemsRunTheirHandlers) {
  std::vector<int> clicked;
  auto menu = desktop_.NewPopupMenu({{"One", [&] { clicked.push_back(1); }}, {"Two", [&] { clicked.push_back(2); }}});
  menu->Popup(10, 10);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  const auto actions = popup->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), "One");
  EXPECT_EQ(actions[1]->text(), "Two");
  actions[1]->trigger();
  EXPECT_EQ(clicked, (std::vector<int>{2}));
  popup->close();
}

TEST(QtClockTest, CountsDaysFromTheEndOf1899) {
  QtClock clock;
  const QDateTime before = QDateTime::currentDateTime();
  const LocalTime now = clock.Now();
  const QDateTime after = QDateTime::currentDateTime();
  ASSERT_EQ(before.date(), after.date()) << "ran across midnight; run again";
  EXPECT_EQ(std::floor(now), static_cast<double>(QDate(1899, 12, 30).daysTo(before.date())));
  const double ms = (now - std::floor(now)) * 86'400'000.0;
  EXPECT_GE(ms, before.time().msecsSinceStartOfDay() - 0.5);
  EXPECT_LE(ms, after.time().msecsSinceStartOfDay() + 0.5);
}

// The local time follows the zone the process is in: here one 5 h 30 min
// east of UTC, which a clock that ignored the zone would miss by hours.
TEST(QtClockTest, TellsTheTimeOfTheProcesssZone) {
  const char* old_tz = std::getenv("TZ");
  const std::string saved = old_tz ? old_tz : "";
  setenv("TZ", "XST-5:30", 1);
  QtClock clock;
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(5 * 3600 + 30 * 60);
  const LocalTime now = clock.Now();
  const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(5 * 3600 + 30 * 60);
  if (old_tz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  ASSERT_EQ(before.date(), after.date()) << "ran across midnight; run again";
  EXPECT_EQ(std::floor(now), static_cast<double>(QDate(1899, 12, 30).daysTo(before.date())));
  const double ms = (now - std::floor(now)) * 86'400'000.0;
  EXPECT_GE(ms, before.time().msecsSinceStartOfDay() - 1000.5);
  EXPECT_LE(ms, after.time().msecsSinceStartOfDay() + 0.5);
}

TEST(QtClockTest, SeparatorIsTheFirstNonLetterAfterTheHours) {
  const std::pair<const char*, const char*> cases[] = {
      {"HH:mm", ":"}, {"h:mm AP", ":"}, {"HH.mm", "."}, {"H 'h' mm", " "},
      {"'um' HH:mm", ":"}, {"HHmm", ":"}, {"mm", ":"}, {"", ":"},
  };
  for (const auto& [format, separator] : cases) EXPECT_EQ(TimeSeparatorOf(format), separator) << format;
}

// Application fonts that Qt still holds, counted over the ids it hands out.
int LiveApplicationFonts() {
  QFontDatabase::families();  // a removal leaves the lists to be rebuilt
  int n = 0;
  for (int id = 0; id < 256; ++id)
    if (!QFontDatabase::applicationFontFamilies(id).isEmpty()) ++n;
  return n;
}

TEST(QtFontTableTest, RemovesUnderAnySpellingOfThePathAndCountsRegistrations) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tockel-fonts-" + std::to_string(QCoreApplication::applicationPid()));
  fs::create_directories(dir);
  const auto bytes = FindEmbeddedResource("TTF", "commie");
  std::ofstream(dir / "pixel.ttf", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const std::string path = (dir / "pixel.ttf").string();
  const std::string other_spelling = dir.string() + "//./pixel.ttf";

  QtFontTable fonts;
  const int base = LiveApplicationFonts();
  fonts.AddFontFile(path);
  fonts.AddFontFile(path);
  EXPECT_EQ(LiveApplicationFonts(), base + 2);
  fonts.RemoveFontFile(other_spelling);
  EXPECT_EQ(LiveApplicationFonts(), base + 1);
  fonts.RemoveFontFile(other_spelling);
  EXPECT_EQ(LiveApplicationFonts(), base);
  fonts.RemoveFontFile(path);  // nothing left to remove: silent
  fonts.AddFontFile((dir / "missing.ttf").string());  // silent too
  EXPECT_EQ(LiveApplicationFonts(), base);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tockel::platform
