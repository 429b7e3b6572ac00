#pragma once
// The clock window: the program's main window, borderless and square, which
// shows the logo clock (clock_face.h draws it) and answers the single-key
// commands, the mouse, the menu and the tray icon. It alone owns the state
// that both windows edit: opacity, size, the stay-on-top and time-text
// switches and the time colour; the help window reaches it only through
// ClockControl.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "clock/change_planner.h"
#include "clock/clock_control.h"
#include "clock/clock_face.h"
#include "clock/clock_settings.h"
#include "clock/pixel_font.h"
#include "core/key_table.h"
#include "core/settings_store.h"
#include "platform/desktop.h"
#include "platform/system.h"
#include "platform/top_level_window.h"

namespace tockel {

// Everything outside the window that the clock uses; the program passes the
// real desktop, tests pass fakes.
struct ClockServices {
  platform::Desktop& desktop;
  platform::Clock& clock;
  platform::FontTable& fonts;
  platform::SettingsStoreFactory& settings;
  // The user's private runtime directory for the pixel font (see
  // pixel_font.h for why not a shared temporary directory). Throws when there
  // is none.
  std::function<std::string()> runtime_directory;
  // The maker's web site, opened from the menu.
  std::string site_url;
};

// The clock window's key commands, in the order they run.
enum class ClockKeyStep {
  ReleaseCapture,
  HideHelpOrClose,
  ToggleTime,
  ClampOpacity,
  Dimmer,
  Brighter,
  ShowHelp,
  NextTimeColor,
  Smaller,
  Bigger,
  ToggleOnTop,
  ApplyOnTop,
  Redraw,
};

inline constexpr char kEscapeKey = 27;

// Every typed character runs through every row: the comparisons are exact, so
// case matters, and the steps without keys run for any character.
inline constexpr std::array<KeyRow<ClockKeyStep>, 13> kClockKeyTable = {{
    {"", ClockKeyStep::ReleaseCapture},
    {"\x1b", ClockKeyStep::HideHelpOrClose},
    {"t", ClockKeyStep::ToggleTime},
    {"", ClockKeyStep::ClampOpacity},
    {"z-", ClockKeyStep::Dimmer},
    {"x+", ClockKeyStep::Brighter},
    {"h", ClockKeyStep::ShowHelp},
    {"c", ClockKeyStep::NextTimeColor},
    {"[", ClockKeyStep::Smaller},
    {"]", ClockKeyStep::Bigger},
    {"o", ClockKeyStep::ToggleOnTop},
    {"", ClockKeyStep::ApplyOnTop},
    {"", ClockKeyStep::Redraw},
}};

class ClockWindow : public platform::TopLevelWindow, public ClockControl, private SettingsHolder {
 public:
  static constexpr int kMinSize = 32;
  static constexpr int kMaxSize = 1000;
  // The redraw tick: the clock wakes no more often than this, and shows a
  // change no later than a tick this often would.
  static constexpr int kTickMs = 2500;
  // The longest sleep, so that a clock whose picture stands still for long
  // still looks at the time now and then.
  static constexpr int kLongestSleepSeconds = 60;
  // Wakes come this long after the second in which the picture changes has
  // begun, so a timer that rounds a millisecond short still finds it.
  static constexpr int kWakeAfterChangeMs = 5;
  // Settings are written this long after the last change: a drag or a run of
  // keys makes one write, and a display that dies under the clock, or a
  // power cut, loses no more than the last moment's changes.
  static constexpr int kSaveDelayMs = 1500;

  // The stored layout: 239 x 220 at (386, 246), opacity 150, key colour yellow.
  static Layout StoredLayout();

  explicit ClockWindow(ClockServices& services);
  ~ClockWindow() override;

  // What the window works with besides its services; each may be left unset
  // (no help window, no menu, no tray where the desktop has none).
  void SetHelpWindow(HelpWindowLink* help) { help_ = help; }
  void SetMenu(platform::PopupMenu* menu) { menu_ = menu; }
  void SetTray(platform::TrayIcon* tray) { tray_ = tray; }
  // The timer whose handler is OnTick; each frame sets when it next fires.
  void SetTick(platform::Timer* tick) { tick_ = tick; }
  // The timer whose handler is OnSaveDue; it runs only while a change waits
  // to be written.
  void SetSaveTimer(platform::Timer* timer);

  // The creation sequence: the pixel font, the text and hand set-up, the
  // settings, the first frame and the stay-on-top switch. A font that cannot
  // be installed is reported and the clock runs on without it.
  void Create();
  // Shows the window as it comes up after its creation: sized, so the resize
  // rule squares the stored layout. What it then shows counts as saved: only
  // a change made afterwards is written before the close.
  void ShowAtStart();

  // The closing sequence (the font removed, the settings saved), then the
  // desktop is told to end the program once control returns to it. A failed
  // save propagates and the program keeps running, the first time; from the
  // second request on, the message is shown and the program ends all the
  // same, so no state of the settings store can trap the user. The close
  // saves whether or not a write after a change came before it.
  void Close();

  // ClockControl.
  void Run(ClockStep step) override;
  void Redraw() override;
  void Quit() override { Close(); }
  Point Centre() const override { return TopLevelWindow::Centre(); }

  // Handlers of the timer, the tray icon and the menu items.
  void OnTick();
  // The system's time or zone changed, or the machine woke: the picture is
  // drawn for the new time at once, and the next wake planned from it.
  void OnClockChange() { Redraw(); }
  void OnTrayClick(platform::MouseButton button);
  void OnShowHelp();
  void OnVisitSite();
  // Puts the clock ten pixels in from the primary monitor's top-left corner,
  // pulled back as far as it takes to lie wholly on that monitor (but never
  // past its top-left corner): on a desktop of several monitors the screen's
  // own (10, 10) can lie on none of them.
  void OnFindLostClock();
  // The save timer: writes the settings as the close would, if they changed
  // since the last write (or the start), and says nothing when that fails: it
  // is a safety net, and the close saves again and reports what goes wrong.
  void OnSaveDue();

  // WindowEvents.
  void KeyPress(char& key) override;
  void MouseDown(platform::MouseButton button, int x, int y) override;
  void DblClick(int x, int y) override;
  // The desktop's own changes (a drag, the window manager) are changes to
  // save like any other.
  void Resized(int width, int height) override;
  void Moved(int left, int top) override;
  void Activated() override { Redraw(); }
  // A close request from outside (the window manager, the session's end)
  // closes as "Quit" does.
  void CloseRequested() override { Close(); }

  // The state, for those who show it.
  bool OnTop() const { return on_top_; }
  bool ShowTime() const { return render_.ShowTime; }
  std::int32_t TimeColor() const { return render_.TimeColor; }
  const ClockSettings& Settings() const { return settings_; }
  // What the last frame was drawn from: the hands' polygons among it.
  const RenderState& Render() const { return render_; }
  // The last frame drawn; its top-left Width() x Height() pixels are the window.
  const ClockFace& Face() const { return *face_; }

 protected:
  // The resize rule: square, and within kMinSize .. kMaxSize.
  void OnSizeChanged() override;
  // The clock's monitor went away: it is found as by "Find lost clock".
  void OnOffEveryMonitor() override { OnFindLostClock(); }

 private:
  // Runs one step of the key table; false once the window has closed.
  bool RunKeyStep(ClockKeyStep step);
  void Redraw(bool woken);
  void PresentFrame();
  // Sets the tick to wake when the picture drawn at now next changes, but no
  // sooner than kTickMs after the last wake.
  void PlanNextWake(LocalTime now, bool woken);
  void InstallPixelFont();
  // The values a save would write now, in StoredValue's order.
  using StoredValues = std::array<std::int32_t, 8>;
  StoredValues ValuesToStore() const;
  // Called after everything that can change a stored value: (re)starts the
  // save timer while the values differ from the last ones written.
  void NoteChange();
  // SettingsHolder.
  void ApplyStoredValue(StoredValue which, std::int32_t value) override;
  std::int32_t ValueToStore(StoredValue which) const override;

  ClockServices& services_;
  std::unique_ptr<ClockFace> face_;
  RenderState render_;
  bool on_top_ = false;
  ClockSettings settings_;
  std::unique_ptr<PixelFontFile> font_;
  HelpWindowLink* help_ = nullptr;
  platform::PopupMenu* menu_ = nullptr;
  platform::TrayIcon* tray_ = nullptr;
  platform::Timer* tick_ = nullptr;
  platform::Timer* save_timer_ = nullptr;
  // What the store holds as far as this run knows: set when the window has
  // come up, then at every write.
  std::optional<StoredValues> saved_values_;
  bool closed_ = false;
  ChangePlanner planner_;
  std::optional<LocalTime> last_wake_;
  // While above 0, size changes only mark the frame for the redraw that ends
  // the command, so one command draws one frame.
  int redraw_held_ = 0;
  bool close_failed_before_ = false;
};

}  // namespace tockel
