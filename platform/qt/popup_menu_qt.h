#pragma once
// The program's popup menus on Qt: a QMenu whose items run their handlers
// through RunHandler.

#include <QMenu>
#include <vector>

#include "platform/desktop.h"

namespace tockel::platform {

class QtPopupMenu final : public PopupMenu {
 public:
  QtPopupMenu(Desktop& desktop, std::vector<MenuItem> items);

  void Popup(int x, int y) override;
  // For the tray icon, which opens the same menu itself.
  QMenu& menu() { return menu_; }

 private:
  std::vector<MenuItem> items_;
  QMenu menu_;
};

}  // namespace tockel::platform
