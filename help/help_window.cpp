#include "help/help_window.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "help/round_panel.h"
#include "resources/resources.h"

namespace tockel {

namespace {
constexpr char kEscape = 27;
// The timer's interval: about thirty wave steps a second.
constexpr int kWaveIntervalMs = 33;
}  // namespace

TLabel::TLabel(platform::Graphics& graphics, int width, int height) : canvas_(graphics.NewBitmap(width, height)) {
  Paint();
}

void TLabel::SetFont(const platform::FontSpec& font) {
  font_ = font;
  Paint();
}

void TLabel::SetColor(TColor color) {
  color_ = color;
  Paint();
}

void TLabel::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Paint();
}

void TLabel::Paint() {
  canvas_->FillRect(TRect{0, 0, canvas_->Width(), canvas_->Height()}, color_);
  // Lines go down by the font's cell height; the canvas clips what passes the
  // label's edges, and nothing wraps.
  std::size_t start = 0;
  int y = 0;
  while (start < caption_.size()) {
    std::size_t end = caption_.find("\r\n", start);
    const bool last = end == std::string::npos;
    if (last) end = caption_.size();
    if (end > start) {
      canvas_->TextOut(0, y, std::string_view(caption_).substr(start, end - start), font_,
                       platform::TextAlign::Left);
    }
    if (last) break;
    start = end + 2;
    y += font_.pixel_size;
  }
}

platform::Form::Layout TForm2::StoredLayout() {
  Layout l;
  // The stored position does not count: the first showing centres the window.
  l.window.left = 410;
  l.window.top = 352;
  l.window.width = kWidth;
  l.window.height = kHeight;
  l.window.alpha_blend = false;
  l.window.alpha_blend_value = 255;
  l.window.transparent_color = clYellow;
  l.window.class_name = "TForm2";
  l.window.title = "Form2";
  l.center_on_first_show = true;
  return l;
}

TForm2::TForm2(ClockServices& services, TtockelFORM& tockelFORM)
    : Form(services.desktop, StoredLayout()),
      Image3(services.desktop.graphics().LoadBitmap(FindResource("BMP", "LOGO"))),
      Image1(services.desktop.graphics().NewBitmap(kWidth, kHeight)),
      Image2(services.desktop.graphics().NewBitmap(kImage2Bounds.Right - kImage2Bounds.Left,
                                                   kImage2Bounds.Bottom - kImage2Bounds.Top)),
      Label1(services.desktop.graphics(), kLabel1Bounds.Right - kLabel1Bounds.Left,
             kLabel1Bounds.Bottom - kLabel1Bounds.Top),
      tockelFORM_(tockelFORM),
      site_url_(services.site_url),
      frame_(services.desktop.graphics().NewBitmap(kWidth, kHeight)),
      under_logo_(services.desktop.graphics().NewBitmap(kImage2Bounds.Right - kImage2Bounds.Left,
                                                        kImage2Bounds.Bottom - kImage2Bounds.Top)) {
  // Unlike a timer that ticks from creation to the end and finds the wave off
  // nearly every time, this one runs only while the logo waves where it can
  // be seen: a help window that stands still, or is hidden, costs no wake-ups
  // at all. "W", showing and hiding switch it (UpdateWaveTimer).
  JvTimer1 = services.desktop.NewTimer(kWaveIntervalMs, [this] { JvTimer1Timer(); });
  JvTimer1->SetEnabled(false);
  PopupMenu1 = services.desktop.NewPopupMenu({
      {tockelFORM.VisitCaption(), [this] { VisitSite1Click(); }},
      {"Quit", [this] { Close1Click(); }},
  });
}

TForm2::~TForm2() = default;

void TForm2::FormCreate() {
  WaveTable = Sinus::Create(2, 105, -3, 12);
  WaveOn = false;
  WavePhase = 0;
  // The logo picture's top-left pixel, stretched over more than the whole of
  // Image2, gives it the logo's background colour throughout.
  Image2->CopyRect(TRect{-20, -20, Image2->Width(), Image2->Height()}, *Image3, TRect{0, 0, 1, 1});
  // The logo one to one; its rows below Image2 are lost, and the columns right
  // of the control's 220 keep the background.
  Image2->CopyRect(TRect{0, 0, kImage3Width, kImage3Height}, *Image3, TRect{0, 0, kImage3Width, kImage3Height});
  // A cell height of 10 pixels puts the pixel font on an exact 8 x 10 grid:
  // one screen pixel per font pixel, 40 columns across the label.
  Label1.SetFont(platform::FontSpec{kPixelFontFamily, 10, kLightBlue});
  Label1.SetColor(kDarkBlue);
  PaintRoundWindow(*Image1, 20, 75, kLightBlue, clYellow);
  std::string caption;
  for (const std::string_view line : kHelpText) {
    caption += line;
    caption += "\r\n";
  }
  Label1.SetCaption(std::move(caption));
  Compose();
}

void TForm2::Compose() {
  frame_->Draw(0, 0, *Image1);
  frame_->Draw(kLabel1Bounds.Left, kLabel1Bounds.Top, Label1.Canvas());
  const TRect& r = kImage2Bounds;
  under_logo_->CopyRect(TRect{0, 0, r.Right - r.Left, r.Bottom - r.Top}, *frame_, r);
  DrawLogo();
  window().Present(*frame_);
}

// Image2 is transparent: it leaves out every pixel of its bottom-left pixel's
// colour, the logo's background, so only the letters cover the backdrop and
// the text.
void TForm2::DrawLogo() {
  frame_->DrawTransparent(kImage2Bounds.Left, kImage2Bounds.Top, *Image2, Image2->Pixel(0, Image2->Height() - 1));
}

// A wave step changes only the logo: what lies under its bounds, kept from
// the last whole composition, is put back before the logo goes on top again.
void TForm2::RecomposeLogoArea() {
  const TRect& r = kImage2Bounds;
  frame_->Draw(r.Left, r.Top, *under_logo_);
  DrawLogo();
  window().Present(*frame_, {&r, 1});
}

void TForm2::UpdateWaveTimer() { JvTimer1->SetEnabled(WaveOn && Visible()); }

void TForm2::Show() {
  Compose();
  Form::Show();
  UpdateWaveTimer();
}

void TForm2::Hide() {
  Form::Hide();
  UpdateWaveTimer();
}

bool TForm2::Visible() const { return Form::Visible(); }

// One table of key commands, read top to bottom as the user meets them. Every
// character runs through all of it; the comparisons are exact, so case
// matters. All but Escape, "h" and "W" act on the clock window.
void TForm2::FormKeyPress(char& key) {
  TtockelFORM& clock = tockelFORM_;
  if (key == kEscape) Hide();  // closing a secondary window only hides it
  if (key == 'c') clock.NextTimeColor();
  if (key == 'h') Hide();
  if (key == 't') clock.render.ShowTime = !clock.render.ShowTime;
  clock.ClampOpacity();
  if (key == 'z' || key == '-') clock.Dimmer();
  if (key == 'x' || key == '+') clock.Brighter();
  if (key == '[') clock.Smaller();
  if (key == ']') clock.Bigger();
  if (key == 'o') clock.OnTop = !clock.OnTop;
  clock.ApplyOnTop();
  if (key == 'W') {
    WaveOn = !WaveOn;
    UpdateWaveTimer();
  }
  key = 0;
  clock.dotockel();
}

void TForm2::FormMouseDown(platform::MouseButton button, int x, int y) {
  DragOrMenu(button, x, y, *PopupMenu1);
}

void TForm2::DblClick(int x, int y) {
  const TRect& r = kImage2Bounds;
  if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) Image2DblClick();
}

void TForm2::Image2DblClick() { desktop().ShellOpen(site_url_); }

void TForm2::VisitSite1Click() { desktop().ShellOpen(site_url_); }

void TForm2::Close1Click() { tockelFORM_.Close(); }

void TForm2::JvTimer1Timer() {
  if (!WaveOn) return;
  const std::int32_t last = WaveTable->Size - 1;
  ++WavePhase;
  if (WavePhase > last) WavePhase = 0;
  std::int32_t n = WavePhase;
  // Each row is drawn afresh from the unchanged source, shifted by its table
  // entry; nothing is cleared, since the one pixel a row leaves uncovered
  // holds the background copied there by an earlier step.
  for (int y = 0; y < kImage3Height; ++y) {
    const int offset = static_cast<int>(Round(WaveTable->Table[static_cast<std::size_t>(n)]));
    Image2->CopyRect(TRect{offset, y, offset + kImage3Width, y + 1}, *Image3, TRect{0, y, kImage3Width, y + 1});
    ++n;
    if (n > last) n = 0;
  }
  RecomposeLogoArea();
}

}  // namespace tockel
