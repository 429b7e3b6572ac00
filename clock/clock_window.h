#pragma once
// The clock window: the program's main window, borderless and square, which
// shows the logo clock (face.h draws it) and answers the single-key commands,
// the mouse, the popup menu and the tray icon. It owns the state that both
// windows edit: opacity, size, the stay-on-top and time-text switches and the
// time colour.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "clock/clock_face.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "core/settings_store.h"
#include "platform/system.h"

namespace tockel {

// What the clock window needs of the help window: it shows, hides and asks.
class HelpWindowLink {
 public:
  virtual ~HelpWindowLink() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
};

// Everything outside the window that the clock uses; the program passes the
// real desktop, tests pass fakes.
struct ClockServices {
  platform::Desktop& desktop;
  platform::Clock& clock;
  platform::FontTable& fonts;
  platform::SettingsStoreFactory& settings;
  // The user's private runtime directory, ending in a path separator; see
  // fontinstall.h for why not a shared temporary directory.
  std::string (*temp_directory)();
  // The maker's web site, opened from the menu.
  std::string site_url;
};

class TtockelFORM : public platform::Form {
 public:
  explicit TtockelFORM(ClockServices& services);
  ~TtockelFORM() override;

  // The stored layout: 239 x 220 at (386, 246), opacity 150, key colour yellow.
  static Layout StoredLayout();

  void SetHelpWindow(HelpWindowLink* help) { Form2 = help; }

  // Creation and closing sequences.
  void FormCreate();
  // Shows the window as it comes up after its creation: sized, so the resize
  // rule squares the stored layout.
  void ShowAtStart();
  void FormClose();
  // Runs the closing sequence, then tells the desktop to end the program once
  // control returns to it. An exception from the closing sequence propagates:
  // the program keeps running.
  void Close();

  // Draws one frame and copies it onto the window; sets the tray hint.
  void dotockel();

  // Settings (settings.cpp) and pixel font (fontinstall.cpp).
  void ReadDaRegistry();
  void SaveSettings();
  void InstallPixelFont();
  void RemovePixelFont();

  // Event handlers.
  void FormKeyPress(char& key);
  void FormMouseDown(platform::MouseButton button, int x, int y);
  void FormDblClick();
  void FormActivate();
  void JvTimer1Timer();
  void JvTrayIcon1Click(platform::MouseButton button);
  void Help1Click();
  void VisitSite1Click();
  void Close1Click();
  void Findlostclock1Click();

  // WindowEvents.
  void KeyPress(char& key) override { FormKeyPress(key); }
  void MouseDown(platform::MouseButton b, int x, int y) override { FormMouseDown(b, x, y); }
  void DblClick(int, int) override { FormDblClick(); }
  void Activated() override { FormActivate(); }
  // A close request from outside (the window manager) closes as "Quit" does.
  void CloseRequested() override { Close(); }

  // The opacity clamp, the opacity change, the size steps and the stay-on-top
  // step that both windows' key handlers share.
  void ClampOpacity();
  void Dimmer();
  void Brighter();
  void Smaller();
  void Bigger();
  void NextTimeColor();
  void ApplyOnTop();

  // "Visit " followed by the host of the maker's web site.
  std::string VisitCaption() const;

  // State.
  bool OnTop = false;
  std::int32_t StoredVersion = 0;
  std::int32_t CurrentVersion = 0;
  std::string TempDir;
  RenderState render;
  HelpWindowLink* Form2 = nullptr;

 protected:
  void FormResize() override;

 private:
  void PresentFrame();

  ClockServices& services_;
  std::unique_ptr<ClockFace> face_;
  std::unique_ptr<platform::PopupMenu> PopupMenu1;
  std::unique_ptr<platform::TrayIcon> JvTrayIcon1;
  std::unique_ptr<platform::Timer> JvTimer1;
};

}  // namespace tockel
