#pragma once
// What the help window may do to the clock: the help window is a second
// keyboard for the clock, so it runs the clock's own command steps, asks for a
// fresh frame and can end the program. It sees nothing else of the clock.

#include <string>

#include "core/types.h"

namespace tockel {

// The clock's command steps that change the state both windows edit.
enum class ClockStep {
  ToggleTime,     // the "hh:nn" text on or off
  ClampOpacity,   // opacity back into 20 .. 250
  Dimmer,         // opacity 5 lower
  Brighter,       // opacity 5 higher
  NextTimeColor,  // the next of the sixteen colours, then round again
  Smaller,        // nine tenths of the size, not below 32
  Bigger,         // eleven tenths of the size, not above 1000
  ToggleOnTop,    // flips the stay-on-top switch
  ApplyOnTop,     // makes the window stay on top, or not, as the switch says
};

class ClockControl {
 public:
  virtual ~ClockControl() = default;
  virtual void Run(ClockStep step) = 0;
  // Draws a frame now and shows it.
  virtual void Redraw() = 0;
  // Closes the clock as "Quit" does: the font goes, the settings are saved and
  // the program ends. Throws when the save fails the first time.
  virtual void Quit() = 0;
  // The middle of the clock window, in screen pixels: the help window opens
  // on the monitor that holds it.
  virtual Point Centre() const = 0;
};

// A clock that ignores what it is asked, for drawing the help window alone.
class NoClock final : public ClockControl {
 public:
  void Run(ClockStep) override {}
  void Redraw() override {}
  void Quit() override {}
  Point Centre() const override { return {}; }
};

// What the clock asks of the help window.
class HelpWindowLink {
 public:
  virtual ~HelpWindowLink() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
};

// "Visit " followed by the host of the maker's web site, the menus' caption.
std::string VisitCaption(const std::string& site_url);

}  // namespace tockel
