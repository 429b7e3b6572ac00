#include "clock/clock_window.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "resources/resources.h"

namespace tockel {

platform::TopLevelWindow::Layout ClockWindow::StoredLayout() {
  Layout l;
  l.window.left = 386;
  l.window.top = 246;
  l.window.width = 239;
  l.window.height = 220;
  l.window.apply_opacity = true;
  l.window.opacity = 150;
  l.window.key_color = kKeyColor;
  // Window-manager rules and scripts find the clock by these names.
  l.window.class_name = "tockelFORM";
  l.window.title = "tockelFORM";
  return l;
}

ClockWindow::ClockWindow(ClockServices& services)
    : TopLevelWindow(services.desktop, StoredLayout()),
      services_(services),
      face_(std::make_unique<ClockFace>(services.desktop.graphics(),
                                        services.desktop.graphics().PictureFromBmp(FindEmbeddedResource("BMP", "FACE")))),
      settings_(services.settings) {}

ClockWindow::~ClockWindow() = default;

void ClockWindow::Create() {
  render_.Palette = kPalette;
  // No taskbar button: the desktop layer makes every window of ours a tool
  // window when it creates it.
  InstallPixelFont();
  SetUpRenderState(render_, Height());
  on_top_ = false;
  settings_.Load(*this, [this](const std::string& message) {
    desktop().ShowError("Tockel", platform::ErrorText(message));
  });
  Redraw();
  SetStayOnTop(on_top_);
}

// Without the pixel font the time text falls back to a font of the desktop's
// choosing; that is no reason to give up the clock or its settings.
void ClockWindow::InstallPixelFont() {
  try {
    font_ = std::make_unique<PixelFontFile>(services_.fonts, services_.runtime_directory());
  } catch (const std::exception& e) {
    desktop().ShowError("Tockel", platform::ErrorText(e.what()));
  }
}

void ClockWindow::ShowAtStart() {
  Show();
  // Coming up sizes the window: the resize rule squares the stored 239 x 220.
  OnSizeChanged();
  saved_values_ = ValuesToStore();
}

void ClockWindow::SetSaveTimer(platform::Timer* timer) {
  save_timer_ = timer;
  if (save_timer_) save_timer_->SetEnabled(false);
}

void ClockWindow::Close() {
  if (save_timer_) save_timer_->SetEnabled(false);
  if (font_) font_->Remove();
  if (settings_.Loaded()) {
    try {
      settings_.Save(*this);
    } catch (const std::exception& e) {
      if (!close_failed_before_) {
        close_failed_before_ = true;
        throw;
      }
      desktop().ShowError("Tockel", platform::ErrorText(e.what()));
    }
  }
  closed_ = true;
  desktop().Quit();
}

ClockWindow::StoredValues ClockWindow::ValuesToStore() const {
  static_assert(static_cast<std::size_t>(StoredValue::OnTop) + 1 == std::tuple_size_v<StoredValues>);
  StoredValues values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = ValueToStore(static_cast<StoredValue>(i));
  return values;
}

// Every change pushes the write back, so it comes once the user has stopped.
void ClockWindow::NoteChange() {
  if (!save_timer_ || !saved_values_ || closed_ || ValuesToStore() == *saved_values_) return;
  save_timer_->SetEnabled(true);
  save_timer_->SetInterval(kSaveDelayMs);
}

void ClockWindow::OnSaveDue() {
  if (save_timer_) save_timer_->SetEnabled(false);
  // Settings that were never read are never written over, as at the close.
  if (!settings_.Loaded() || !saved_values_ || closed_) return;
  const StoredValues values = ValuesToStore();
  if (values == *saved_values_) return;
  try {
    settings_.Save(*this);
    saved_values_ = values;
  } catch (const std::exception&) {
    // Nothing to tell: the clock runs on, the next change tries again, and the
    // close saves once more and reports what goes wrong then.
  }
}

void ClockWindow::Resized(int width, int height) {
  TopLevelWindow::Resized(width, height);
  NoteChange();
}

void ClockWindow::Moved(int left, int top) {
  TopLevelWindow::Moved(left, top);
  NoteChange();
}

void ClockWindow::Redraw() { Redraw(false); }

void ClockWindow::Redraw(bool woken) {
  const LocalTime now = services_.clock.Now();
  const std::string text = face_->Draw(render_, Width(), Height(), now, services_.clock.TimeSeparator());
  PresentFrame();
  if (tray_) tray_->SetHint(text);
  // A timer that comes a little early finds nothing new; that wake does not
  // count, so the change it came for is not put off by a whole tick.
  const ClockFace::FrameChange& change = face_->LastChange();
  PlanNextWake(now, woken && (change.whole || !change.parts.empty()));
}

void ClockWindow::PlanNextWake(LocalTime now, bool woken) {
  if (!tick_) return;
  if (woken || !last_wake_) last_wake_ = now;
  const TimeOfDay t = TimeOfDayOf(now);
  const int second_of_day = (t.hour * 60 + t.minute) * 60 + t.second;
  const int ahead = planner_.SecondsToNextChange(render_.flags, Width(), Height(), render_.ShowTime, second_of_day,
                                                 kLongestSleepSeconds);
  const long long to_change = ahead * 1000LL - t.millisecond + kWakeAfterChangeMs;
  // Counted on the wall clock, which a change of the system time can set
  // back: then the last wake counts as just now.
  long long since_wake = std::llround((now - *last_wake_) * 86'400'000.0);
  if (since_wake < 0 || since_wake > kTickMs) since_wake = since_wake < 0 ? 0 : kTickMs;
  const long long sleep = std::clamp(std::max(to_change, kTickMs - since_wake), 1LL, kLongestSleepSeconds * 1000LL);
  tick_->SetInterval(static_cast<int>(sleep));
}

// The face redraws only what changed, and the screen is sent only that.
void ClockWindow::PresentFrame() {
  const ClockFace::FrameChange& c = face_->LastChange();
  if (c.whole)
    window().Present(face_->Frame());
  else if (!c.parts.empty())
    window().Present(face_->Frame(), c.parts);
}

void ClockWindow::OnSizeChanged() {
  // The rule's own corrections come back in here; only the outermost call draws.
  ++redraw_held_;
  if (Width() < kMinSize) SetWidth(kMinSize);
  if (Height() < kMinSize) SetHeight(kMinSize);
  if (Width() > kMaxSize) SetWidth(kMaxSize);
  SetHeight(Width());
  --redraw_held_;
  if (redraw_held_ == 0) Redraw();
}

void ClockWindow::Run(ClockStep step) {
  ++redraw_held_;
  switch (step) {
    case ClockStep::ToggleTime:
      render_.ShowTime = !render_.ShowTime;
      break;
    case ClockStep::ClampOpacity:
      if (Opacity() < 20) SetOpacity(20);
      if (Opacity() > 250) SetOpacity(250);
      break;
    // Both change the value that the clamp has just brought into 20 .. 250, so
    // the byte never wraps; 15 and 255 are reachable for one command.
    case ClockStep::Dimmer:
      SetOpacity(static_cast<std::uint8_t>(Opacity() - 5));
      break;
    case ClockStep::Brighter:
      SetOpacity(static_cast<std::uint8_t>(Opacity() + 5));
      break;
    case ClockStep::NextTimeColor:
      render_.TimeColor = render_.TimeColor <= 14 ? render_.TimeColor + 1 : 0;
      break;
    case ClockStep::Smaller:
      SetWidth(static_cast<int>(Round(Extended(Width()) * Extended::Ratio(9, 10))));
      if (Width() < kMinSize) SetWidth(kMinSize);
      SetHeight(Width());
      break;
    case ClockStep::Bigger:
      SetWidth(static_cast<int>(Round(Extended(Width()) * Extended::Ratio(11, 10))));
      if (Width() > kMaxSize) SetWidth(kMaxSize);
      SetHeight(Width());
      break;
    case ClockStep::ToggleOnTop:
      on_top_ = !on_top_;
      break;
    case ClockStep::ApplyOnTop:
      SetStayOnTop(on_top_);
      break;
  }
  --redraw_held_;
  NoteChange();
}

bool ClockWindow::RunKeyStep(ClockKeyStep step) {
  switch (step) {
    case ClockKeyStep::ReleaseCapture:
      window().ReleaseCapture();
      return true;
    case ClockKeyStep::HideHelpOrClose:
      if (help_ && help_->Visible()) {
        help_->Hide();
        return true;
      }
      Close();
      return false;  // the program ends once this handler returns
    case ClockKeyStep::ToggleTime:
      Run(ClockStep::ToggleTime);
      return true;
    case ClockKeyStep::ClampOpacity:
      Run(ClockStep::ClampOpacity);
      return true;
    case ClockKeyStep::Dimmer:
      Run(ClockStep::Dimmer);
      return true;
    case ClockKeyStep::Brighter:
      Run(ClockStep::Brighter);
      return true;
    case ClockKeyStep::ShowHelp:
      if (help_) help_->Show();
      return true;
    case ClockKeyStep::NextTimeColor:
      Run(ClockStep::NextTimeColor);
      return true;
    case ClockKeyStep::Smaller:
      Run(ClockStep::Smaller);
      return true;
    case ClockKeyStep::Bigger:
      Run(ClockStep::Bigger);
      return true;
    case ClockKeyStep::ToggleOnTop:
      Run(ClockStep::ToggleOnTop);
      return true;
    case ClockKeyStep::ApplyOnTop:
      Run(ClockStep::ApplyOnTop);
      return true;
    case ClockKeyStep::Redraw:
      Redraw();
      return true;
  }
  return true;
}

void ClockWindow::KeyPress(char& key) {
  RunKeyTable<ClockKeyStep>(kClockKeyTable, key, [this](ClockKeyStep step) { return RunKeyStep(step); });
}

void ClockWindow::MouseDown(platform::MouseButton button, int x, int y) { DragOrMenu(button, x, y, menu_); }

void ClockWindow::DblClick(int, int) { OnShowHelp(); }

void ClockWindow::OnTick() { Redraw(true); }

void ClockWindow::OnTrayClick(platform::MouseButton button) {
  if (button != platform::MouseButton::Left) return;
  window().BringToFront();
  Redraw();
}

void ClockWindow::OnShowHelp() {
  if (help_) help_->Show();
}

void ClockWindow::OnVisitSite() { desktop().ShellOpen(services_.site_url); }

void ClockWindow::OnFindLostClock() {
  constexpr int kMargin = 10;
  const Rect m = desktop().ScreenRect();
  SetLeft(std::max(m.Left, std::min(m.Left + kMargin, m.Right - Width())));
  SetTop(std::max(m.Top, std::min(m.Top + kMargin, m.Bottom - Height())));
  NoteChange();
}

void ClockWindow::ApplyStoredValue(StoredValue which, std::int32_t value) {
  switch (which) {
    case StoredValue::Width:
      SetWidth(value);
      break;
    case StoredValue::Height:
      SetHeight(value);
      break;
    case StoredValue::Top:
      SetTop(value);
      break;
    case StoredValue::Left:
      SetLeft(value);
      break;
    case StoredValue::Opacity: {
      // The low byte, as stored; but never below the dimmest the keys reach,
      // since a lower value leaves a clock nobody can see to brighten.
      const auto byte = static_cast<std::uint8_t>(value & 0xFF);
      SetOpacity(byte < 15 ? std::uint8_t{15} : byte);
      break;
    }
    case StoredValue::TimeColor:
      render_.TimeColor = value;
      break;
    case StoredValue::ShowTime:
      render_.ShowTime = value != 0;
      break;
    case StoredValue::OnTop:
      on_top_ = value != 0;
      break;
  }
}

std::int32_t ClockWindow::ValueToStore(StoredValue which) const {
  switch (which) {
    case StoredValue::Width:
      return Width();
    case StoredValue::Height:
      return Height();
    case StoredValue::Top:
      return Top();
    case StoredValue::Left:
      return Left();
    case StoredValue::Opacity:
      return Opacity();
    case StoredValue::TimeColor:
      return render_.TimeColor;
    case StoredValue::ShowTime:
      return render_.ShowTime ? 1 : 0;
    case StoredValue::OnTop:
      return on_top_ ? 1 : 0;
  }
  return 0;
}

}  // namespace tockel
