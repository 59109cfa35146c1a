#pragma once

#include <QAction>
#include <QMenu>
#include <QString>
#include <functional>
#include <span>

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

// The commands of a chart's popup menu (mnu) that act on the current entry
// or the view: item 1 edits the current entry, 2 deletes it, 4 zooms back and
// 7 switches full screen. The other items open submenus.
struct MenuCommands {
  std::function<void()> edit;
  std::function<void()> remove;
  std::function<void()> zoomBack;
  std::function<void()> fullScreen;
};

// The click on item `index` of a chart's popup menu, one operation of
// `owner`. Before an edit or a delete, checkCurrentEntry makes sure of the
// current entry: one another control deleted since it became current is
// edited and deleted by nothing (currentEntryStillThere).
void menuItemClicked(QObject* owner, int index, const std::function<void()>& checkCurrentEntry,
                     const MenuCommands& commands);

// An item of a chart's options submenu (mnu_Details): the display switch it
// sets (none: the item sets nothing) and whether the chart draws anew after
// its click.
struct DetailItem {
  const char* property = nullptr;
  bool redraw = false;
};

// The click on item `index` of a chart's options submenu, one operation of
// `owner`. A checkable item has flipped its mark already when it reports the
// click: its display switch takes the mark (checked(index) reads it), the
// chart draws anew where the item asks for it (the host may destroy the chart
// in its answer to the redraw's StatusChanged), and the host hears that the
// parameters changed (parametersChanged). An index beyond the items sets and
// draws nothing.
void detailItemClicked(QObject* owner, std::span<const DetailItem> items, int index,
                       const std::function<bool(int)>& checked,
                       const std::function<void(const char*, bool)>& setSwitch,
                       const std::function<void()>& redraw, const std::function<void()>& parametersChanged);

}  // namespace zevaro::charts
