#include "help/help_window.h"

#include <cstddef>
#include <utility>

#include "help/round_panel.h"
#include "resources/resources.h"

namespace tockel {

platform::TopLevelWindow::Layout HelpWindow::StoredLayout() {
  Layout l;
  // The stored position does not count: the first showing centres the window.
  l.window.left = 410;
  l.window.top = 352;
  l.window.width = kWidth;
  l.window.height = kHeight;
  l.window.apply_opacity = false;
  l.window.opacity = 255;
  l.window.key_color = kKeyColor;
  // Window-manager rules and scripts find the help window by these names.
  l.window.class_name = "TForm2";
  l.window.title = "Form2";
  l.center_on_first_show = true;
  return l;
}

HelpWindow::HelpWindow(platform::Desktop& desktop, ClockControl& clock, std::string site_url)
    : TopLevelWindow(desktop, StoredLayout()),
      clock_(clock),
      site_url_(std::move(site_url)),
      logo_source_(desktop.graphics().PictureFromBmp(FindEmbeddedResource("BMP", "LOGO"))),
      backdrop_(desktop.graphics().NewBitmap(kWidth, kHeight)),
      logo_(desktop.graphics().NewBitmap(kLogoBounds.Right - kLogoBounds.Left, kLogoBounds.Bottom - kLogoBounds.Top)),
      text_(desktop.graphics(), kTextBounds.Right - kTextBounds.Left, kTextBounds.Bottom - kTextBounds.Top),
      frame_(desktop.graphics().NewBitmap(kWidth, kHeight)),
      under_logo_(
          desktop.graphics().NewBitmap(kLogoBounds.Right - kLogoBounds.Left, kLogoBounds.Bottom - kLogoBounds.Top)) {}

HelpWindow::~HelpWindow() = default;

// Unlike a timer that ticks from creation to the end and finds the wave off
// nearly every time, this one runs only while the logo waves where it can be
// seen: a help window that stands still, or is hidden, costs no wake-ups at
// all. "W", showing and hiding switch it (UpdateWaveTimer).
void HelpWindow::SetWaveTimer(platform::Timer* timer) {
  wave_timer_ = timer;
  UpdateWaveTimer();
}

void HelpWindow::Create() {
  wave_ = std::make_unique<WaveTable>(2, 105, -3, 12);
  wave_on_ = false;
  wave_phase_ = 0;
  // The logo picture's top-left pixel, stretched over more than the whole of
  // the logo, gives it the logo's background colour throughout.
  logo_->CopyRect(Rect{-20, -20, logo_->Width(), logo_->Height()}, *logo_source_, Rect{0, 0, 1, 1});
  // The logo one to one; its rows below the logo's bounds are lost, and the
  // columns right of the control's 220 keep the background.
  logo_->CopyRect(Rect{0, 0, kLogoSourceWidth, kLogoSourceHeight}, *logo_source_,
                  Rect{0, 0, kLogoSourceWidth, kLogoSourceHeight});
  // A cell height of 10 pixels puts the pixel font on an exact 8 x 10 grid:
  // one screen pixel per font pixel, 40 columns across the label.
  text_.SetFont(platform::FontSpec{kPixelFontFamily, 10, kLightBlue});
  text_.SetBackgroundColor(kDarkBlue);
  PaintRoundPanel(*backdrop_, 20, 75, kLightBlue, kKeyColor);
  std::string caption;
  for (const std::string_view line : kHelpText) {
    caption += line;
    caption += "\r\n";
  }
  text_.SetCaption(std::move(caption));
  Compose();
}

void HelpWindow::Compose() {
  frame_->Draw(0, 0, *backdrop_);
  frame_->Draw(kTextBounds.Left, kTextBounds.Top, text_.Canvas());
  const Rect& r = kLogoBounds;
  under_logo_->CopyRect(Rect{0, 0, r.Right - r.Left, r.Bottom - r.Top}, *frame_, r);
  DrawLogo();
  window().Present(*frame_);
}

// The logo is transparent: it leaves out every pixel of its bottom-left
// pixel's colour, the logo's background, so only the letters cover the
// backdrop and the text.
void HelpWindow::DrawLogo() {
  frame_->DrawTransparent(kLogoBounds.Left, kLogoBounds.Top, *logo_, logo_->Pixel(0, logo_->Height() - 1));
}

// A wave step changes only the logo: what lies under its bounds, kept from
// the last whole composition, is put back before the logo goes on top again.
void HelpWindow::RecomposeLogoArea() {
  const Rect& r = kLogoBounds;
  frame_->Draw(r.Left, r.Top, *under_logo_);
  DrawLogo();
  window().Present(*frame_, {&r, 1});
}

void HelpWindow::UpdateWaveTimer() {
  if (wave_timer_) wave_timer_->SetEnabled(wave_on_ && Visible());
}

void HelpWindow::Show() {
  Compose();
  // On the clock's monitor, where the user who asked for help is looking.
  TopLevelWindow::Show(clock_.Centre());
  UpdateWaveTimer();
}

void HelpWindow::Hide() {
  TopLevelWindow::Hide();
  UpdateWaveTimer();
}

bool HelpWindow::Visible() const { return TopLevelWindow::Visible(); }

bool HelpWindow::RunKeyStep(HelpKeyStep step, char& key) {
  switch (step) {
    case HelpKeyStep::Hide:
      Hide();
      break;
    case HelpKeyStep::NextTimeColor:
      clock_.Run(ClockStep::NextTimeColor);
      break;
    case HelpKeyStep::ToggleTime:
      clock_.Run(ClockStep::ToggleTime);
      break;
    case HelpKeyStep::ClampOpacity:
      clock_.Run(ClockStep::ClampOpacity);
      break;
    case HelpKeyStep::Dimmer:
      clock_.Run(ClockStep::Dimmer);
      break;
    case HelpKeyStep::Brighter:
      clock_.Run(ClockStep::Brighter);
      break;
    case HelpKeyStep::Smaller:
      clock_.Run(ClockStep::Smaller);
      break;
    case HelpKeyStep::Bigger:
      clock_.Run(ClockStep::Bigger);
      break;
    case HelpKeyStep::ToggleOnTop:
      clock_.Run(ClockStep::ToggleOnTop);
      break;
    case HelpKeyStep::ApplyOnTop:
      clock_.Run(ClockStep::ApplyOnTop);
      break;
    case HelpKeyStep::ToggleWave:
      wave_on_ = !wave_on_;
      UpdateWaveTimer();
      break;
    case HelpKeyStep::ConsumeKey:
      key = 0;
      break;
    case HelpKeyStep::RedrawClock:
      clock_.Redraw();
      break;
  }
  return true;
}

void HelpWindow::KeyPress(char& key) {
  RunKeyTable<HelpKeyStep>(kHelpKeyTable, key, [&](HelpKeyStep step) { return RunKeyStep(step, key); });
}

void HelpWindow::MouseDown(platform::MouseButton button, int x, int y) { DragOrMenu(button, x, y, menu_); }

void HelpWindow::DblClick(int x, int y) {
  const Rect& r = kLogoBounds;
  if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) OnVisitSite();
}

void HelpWindow::OnVisitSite() { desktop().ShellOpen(site_url_); }

void HelpWindow::OnQuit() { clock_.Quit(); }

void HelpWindow::OnWaveStep() {
  if (!wave_on_ || !wave_) return;
  const std::int32_t last = wave_->Size() - 1;
  ++wave_phase_;
  if (wave_phase_ > last) wave_phase_ = 0;
  std::int32_t n = wave_phase_;
  // Each row is drawn afresh from the unchanged source, shifted by its table
  // entry; nothing is cleared, since the one pixel a row leaves uncovered
  // holds the background copied there by an earlier step.
  for (int y = 0; y < kLogoSourceHeight; ++y) {
    const int offset = static_cast<int>(Round((*wave_)[n]));
    logo_->CopyRect(Rect{offset, y, offset + kLogoSourceWidth, y + 1}, *logo_source_,
                    Rect{0, y, kLogoSourceWidth, y + 1});
    ++n;
    if (n > last) n = 0;
  }
  RecomposeLogoArea();
}

}  // namespace tockel
