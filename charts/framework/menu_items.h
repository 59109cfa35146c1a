#pragma once

#include <QAction>
#include <QMenu>
#include <QString>

#include "common/language_text.h"

namespace zevaro::charts {

// An entry of a chart's popup menu with its design caption; a separator when
// `separator` is set.
inline QAction* makeMenuItem(QMenu* menu, const QString& name, const char* caption, bool separator) {
  auto* action = new QAction(QString::fromUtf8(caption), menu);
  action->setObjectName(name);
  action->setSeparator(separator);
  menu->addAction(action);
  return action;
}

// The entry takes language text `number`; without the text it keeps its caption.
inline void setMenuCaption(QAction* action, int number) {
  if (const auto text = common::loadres(number)) action->setText(*text);
}

}  // namespace zevaro::charts
