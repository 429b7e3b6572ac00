/*
 * Builds a QMenu with one action per item, in their order; a triggered action runs its item's
 * handler through RunHandler, and an item without a handler does nothing.
 */
#include "platform/qt/popup_menu_qt.h"

#include <QAction>
#include <QString>
#include <utility>

namespace tockel::platform {

QtPopupMenu::QtPopupMenu(Desktop& desktop, std::vector<MenuItem> items) : items_(std::move(items)) {
  for (const MenuItem& item : items_) {
    QAction* action = menu_.addAction(QString::fromStdString(item.caption));
    // Points into items_, which nothing here resizes after this loop, so it stays valid while the
    // menu and its actions live.
    const std::function<void()>* on_click = &item.on_click;
    QObject::connect(action, &QAction::triggered, [&desktop, on_click] {
      if (*on_click) RunHandler(desktop, *on_click);
    });
  }
}

void QtPopupMenu::Popup(int x, int y) { menu_.popup(QPoint(x, y)); }

}  // namespace tockel::platform
