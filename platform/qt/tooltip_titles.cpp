/*
 * Filters every event in the application and copies the text of each shown or repainted tooltip
 * label into its window title.
 */
#include "platform/qt/tooltip_titles.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace tockel::platform {

TooltipTitles::TooltipTitles() { qApp->installEventFilter(this); }

TooltipTitles::~TooltipTitles() { qApp->removeEventFilter(this); }

bool TooltipTitles::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::Show || e->type() == QEvent::Paint) {
    auto* label = qobject_cast<QLabel*>(o);
    // Comparing first keeps repeated paints from setting an unchanged title again.
    if (label && label->isWindow() && label->windowType() == Qt::ToolTip && label->windowTitle() != label->text())
      label->setWindowTitle(label->text());
  }
  return false;
}

}  // namespace tockel::platform
