#include "app/program.h"

namespace tockel {

Program::Program(ClockServices& services) : time_(services.clock), clock_(services) {
  // The desktop runs every menu, tray and timer callback as an event handler
  // (RunHandler), so a failure in one becomes a message box.
  platform::Desktop& desktop = services.desktop;

  clock_menu_ = desktop.NewPopupMenu({
      {"Help", [this] { clock_.OnShowHelp(); }},
      {VisitCaption(services.site_url), [this] { clock_.OnVisitSite(); }},
      {"Quit", [this] { clock_.Close(); }},
      {"Find lost clock", [this] { clock_.OnFindLostClock(); }},
  });
  clock_.SetMenu(clock_menu_.get());
  tray_ = desktop.NewTrayIcon(*clock_menu_, [this](platform::MouseButton b) { clock_.OnTrayClick(b); });
  clock_.SetTray(tray_.get());
  tick_ = desktop.NewTimer(ClockWindow::kTickMs, [this] { clock_.OnTick(); });
  clock_.SetTick(tick_.get());

  platform::RunHandler(desktop, [this] { clock_.Create(); });
  platform::RunHandler(desktop, [this] { clock_.ShowAtStart(); });

  // Second, so that the pixel font the clock installs exists for its text.
  help_ = std::make_unique<HelpWindow>(desktop, clock_, services.site_url);
  help_menu_ = desktop.NewPopupMenu({
      {VisitCaption(services.site_url), [this] { help_->OnVisitSite(); }},
      {"Quit", [this] { help_->OnQuit(); }},
  });
  help_->SetMenu(help_menu_.get());
  wave_timer_ = desktop.NewTimer(HelpWindow::kWaveIntervalMs, [this] { help_->OnWaveStep(); });
  help_->SetWaveTimer(wave_timer_.get());
  platform::RunHandler(desktop, [this] { help_->Create(); });
  clock_.SetHelpWindow(help_.get());
  save_timer_ = desktop.NewTimer(ClockWindow::kSaveDelayMs, [this] { clock_.OnSaveDue(); });
  clock_.SetSaveTimer(save_timer_.get());
  time_.OnChange([this, &desktop] { platform::RunHandler(desktop, [this] { clock_.OnClockChange(); }); });
}

Program::~Program() {
  time_.OnChange(nullptr);
  // The clock outlives the help window, which holds on to it.
  clock_.SetHelpWindow(nullptr);
}

}  // namespace tockel
