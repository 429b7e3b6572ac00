#pragma once
// Gives each tooltip window its text as its title, so that what the tray's
// hint says can be read from outside the program (by an accessibility tool, or
// a test): on X11 the tooltip is an ordinary window whose text is pixels only.

#include <QObject>

namespace tockel::platform {

class TooltipTitles final : public QObject {
 public:
  TooltipTitles();
  ~TooltipTitles() override;
  TooltipTitles(const TooltipTitles&) = delete;
  TooltipTitles& operator=(const TooltipTitles&) = delete;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace tockel::platform
