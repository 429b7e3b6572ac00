#include "clock/clock_window.h"

#include <algorithm>
#include <utility>

#include "resources/resources.h"

namespace tockel {

namespace {
constexpr int kMinSize = 32;
constexpr int kMaxSize = 1000;
constexpr char kEscape = 27;
}  // namespace

platform::Form::Layout TtockelFORM::StoredLayout() {
  Layout l;
  l.window.left = 386;
  l.window.top = 246;
  l.window.width = 239;
  l.window.height = 220;
  l.window.alpha_blend = true;
  l.window.alpha_blend_value = 150;
  l.window.transparent_color = clYellow;
  l.window.class_name = "tockelFORM";
  l.window.title = "tockelFORM";
  return l;
}

TtockelFORM::TtockelFORM(ClockServices& services)
    : Form(services.desktop, StoredLayout()),
      services_(services),
      face_(std::make_unique<ClockFace>(services.desktop.graphics(),
                                        services.desktop.graphics().LoadBitmap(FindResource("BMP", "FACE")))) {
  PopupMenu1 = services.desktop.NewPopupMenu({
      {"Help", [this] { Help1Click(); }},
      {VisitCaption(), [this] { VisitSite1Click(); }},
      {"Quit", [this] { Close1Click(); }},
      {"Find lost clock", [this] { Findlostclock1Click(); }},
  });
  JvTrayIcon1 = services.desktop.NewTrayIcon(*PopupMenu1, [this](platform::MouseButton b) { JvTrayIcon1Click(b); });
  JvTimer1 = services.desktop.NewTimer(2500, [this] { JvTimer1Timer(); });
}

TtockelFORM::~TtockelFORM() = default;

void TtockelFORM::FormCreate() {
  render.Palette = kPalette;
  // No taskbar button: the desktop layer makes every window of ours a tool
  // window when it creates it.
  InstallPixelFont();
  SetUpRenderState(render, Height());
  OnTop = false;
  CurrentVersion = 110;
  ReadDaRegistry();
  dotockel();
  ApplyOnTop();
}

void TtockelFORM::ShowAtStart() {
  Show();
  // Coming up sizes the window: the resize rule squares the stored 239 x 220.
  FormResize();
}

void TtockelFORM::FormClose() {
  RemovePixelFont();
  SaveSettings();
}

void TtockelFORM::Close() {
  FormClose();
  desktop().Quit();
}

void TtockelFORM::dotockel() {
  const std::string text =
      face_->Draw(render, Width(), Height(), services_.clock.Now(), services_.clock.TimeSeparator());
  PresentFrame();
  if (JvTrayIcon1) JvTrayIcon1->SetHint(text);
}

// The face redraws only what changed, and the screen is sent only that.
void TtockelFORM::PresentFrame() {
  const ClockFace::FrameChange& c = face_->LastChange();
  if (c.whole)
    window().Present(face_->Frame());
  else if (!c.parts.empty())
    window().Present(face_->Frame(), c.parts);
}

void TtockelFORM::FormResize() {
  if (Width() < kMinSize) SetWidth(kMinSize);
  if (Height() < kMinSize) SetHeight(kMinSize);
  if (Width() > kMaxSize) SetWidth(kMaxSize);
  SetHeight(Width());
  dotockel();
}

void TtockelFORM::ClampOpacity() {
  if (AlphaBlendValue() < 20) SetAlphaBlendValue(20);
  if (AlphaBlendValue() > 250) SetAlphaBlendValue(250);
}

// Both change the value that the clamp has just brought into 20 .. 250, so the
// byte never wraps; 15 and 255 are reachable for one command.
void TtockelFORM::Dimmer() { SetAlphaBlendValue(static_cast<std::uint8_t>(AlphaBlendValue() - 5)); }
void TtockelFORM::Brighter() { SetAlphaBlendValue(static_cast<std::uint8_t>(AlphaBlendValue() + 5)); }

void TtockelFORM::Smaller() {
  SetWidth(static_cast<int>(Round(Extended(Width()) * Extended::Ratio(9, 10))));
  if (Width() < kMinSize) SetWidth(kMinSize);
  SetHeight(Width());
}

void TtockelFORM::Bigger() {
  SetWidth(static_cast<int>(Round(Extended(Width()) * Extended::Ratio(11, 10))));
  if (Width() > kMaxSize) SetWidth(kMaxSize);
  SetHeight(Width());
}

void TtockelFORM::NextTimeColor() {
  if (render.TimeColor <= 14)
    ++render.TimeColor;
  else
    render.TimeColor = 0;
}

void TtockelFORM::ApplyOnTop() {
  SetFormStyle(OnTop ? platform::FormStyle::fsStayOnTop : platform::FormStyle::fsNormal);
}

void TtockelFORM::FormKeyPress(char& key) {
  window().ReleaseCapture();
  if (key == kEscape) {
    if (Form2 && Form2->Visible())
      Form2->Hide();
    else
      Close();  // the program ends after this handler; the steps below still run
  }
  if (key == 't') render.ShowTime = !render.ShowTime;
  ClampOpacity();
  if (key == 'z' || key == '-') Dimmer();
  if (key == 'x' || key == '+') Brighter();
  if (key == 'h' && Form2) Form2->Show();
  if (key == 'c') NextTimeColor();
  if (key == '[') Smaller();
  if (key == ']') Bigger();
  if (key == 'o') OnTop = !OnTop;
  ApplyOnTop();
  dotockel();
}

void TtockelFORM::FormMouseDown(platform::MouseButton button, int x, int y) {
  DragOrMenu(button, x, y, *PopupMenu1);
}

void TtockelFORM::FormDblClick() {
  if (Form2) Form2->Show();
}

void TtockelFORM::FormActivate() { dotockel(); }

void TtockelFORM::JvTimer1Timer() { dotockel(); }

void TtockelFORM::JvTrayIcon1Click(platform::MouseButton button) {
  if (button != platform::MouseButton::Left) return;
  window().BringToFront();
  dotockel();
}

void TtockelFORM::Help1Click() {
  if (Form2) Form2->Show();
}

void TtockelFORM::VisitSite1Click() { desktop().ShellOpen(services_.site_url); }

void TtockelFORM::Close1Click() { Close(); }

void TtockelFORM::Findlostclock1Click() {
  SetLeft(10);
  SetTop(10);
}

std::string TtockelFORM::VisitCaption() const {
  std::string host = services_.site_url;
  if (const auto scheme = host.find("://"); scheme != std::string::npos) host.erase(0, scheme + 3);
  if (const auto end = host.find_first_of("/:?#"); end != std::string::npos) host.erase(end);
  return "Visit " + host;
}

}  // namespace tockel
