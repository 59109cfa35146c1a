#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "platform/automation/ole_date.h"

class QAction;
class QMenu;

namespace zevaro::grids {

using automation::OleDate;

// The day-template submenu of a therapy grid's pop-up menu: it offers the
// templates that apply on the first day of the grid's period and have entries
// of the grid's kind, and copies the entries of all of them, or of the one
// chosen, into the diary of that day. Item 0 inserts all templates, item 1 is
// a separator, items from 2 on are the templates (their Tag property holds
// the template id).
class TemplateSubmenu : public QObject {
  Q_OBJECT

 public:
  // A submenu for the entry kind (2 insulin, 3 meal, 4 sport, 5 medication),
  // put into `menu` before the item `before` (null: as its last item).
  TemplateSubmenu(QMenu* menu, QAction* before, std::int16_t kind);

  // The item of the pop-up menu that opens the submenu.
  QAction* menuItem() const { return item_; }
  QMenu* submenu() const { return submenu_; }
  // The submenu's item of that index; null when there is none.
  QAction* entry(int index) const;
  int entryCount() const;

  // The captions from the language component: the item that opens the
  // submenu, and in the insulin grid the item that inserts all templates.
  void loadCaptions();

  // Prepares the submenu before the pop-up menu opens: hidden in a grid that
  // shows a template; otherwise enabled when templates apply on the day, and
  // rebuilt from the templates offered.
  void prepare(const QString& databaseName, OleDate day, std::int32_t templateid);

  // Copies the entries of the item's templates into the diary of the day;
  // false for the separator, for an index without an item, and when the file
  // refused the copy (nothing was copied; the error state says why).
  bool insert(int index, const QString& databaseName, OleDate day) const;

 signals:
  // An item of the submenu was chosen.
  void chosen(int index);

 private:
  QAction* addEntry(const QString& caption, int index);

  std::int16_t kind_;
  QMenu* submenu_;
  QAction* item_;
};

}  // namespace zevaro::grids
