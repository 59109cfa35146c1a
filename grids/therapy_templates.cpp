/*
 * Builds a submenu of day templates, refills it from the database and copies the chosen template's
 * entries into a day. An item's position is its identity: chosen carries the index fixed when the
 * item was made, and insert finds the template id in the Tag of the item at that position. The
 * therapy grid therefore calls prepare before it shows the menu, and insert with the same file and
 * day once chosen arrives.
 */
#include "grids/therapy_templates.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <vector>

#include "common/language_text.h"
#include "database/templates.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/operation.h"

namespace zevaro::grids {

namespace {

// The design caption and the language text of the item that opens the
// submenu, and the caption of the item that inserts all templates.
struct KindTexts {
  const char* caption;
  int captionText;
  const char* allCaption;
  int allText;  // 0: the caption stays
};

KindTexts kindTexts(std::int16_t kind) {
  switch (kind) {
    case 2:
      return {"&Standardvorgaben für Insulin einfügen...", 5775, "Alle einfügen", 5776};
    case 3:
      return {"&Standardvorgaben für Nahrung einfügen...", 5778, "Alle einfügen", 0};
    case 5:
      return {"&Standardvorgaben für Medikamente einfügen...", 5777, "Alle einfügen...", 0};
    default:
      return {"&Standardvorgaben für Sport einfügen...", 5779, "Alle einfügen...", 0};
  }
}

}  // namespace

TemplateSubmenu::TemplateSubmenu(QMenu* menu, QAction* before, std::int16_t kind)
    : QObject(menu), kind_(kind) {
  const KindTexts texts = kindTexts(kind);
  submenu_ = new QMenu(QString::fromUtf8(texts.caption), menu);
  submenu_->setObjectName(QStringLiteral("mnu_template"));
  item_ = menu->insertMenu(before, submenu_);
  item_->setObjectName(QStringLiteral("mnu"));
  // These two must come first and in this order, since prepare and loadCaptions reach them as
  // entry(0) and entry(1).
  addEntry(QString::fromUtf8(texts.allCaption), 0);
  QAction* separator = submenu_->addSeparator();
  separator->setProperty("Index", 1);
}

QAction* TemplateSubmenu::addEntry(const QString& caption, int index) {
  QAction* entry = submenu_->addAction(caption);
  entry->setObjectName(QStringLiteral("mnu_template"));
  entry->setProperty("Index", index);
  // The index is captured by value, so entries must be added in the order of their positions.
  connect(entry, &QAction::triggered, this, [this, index] {
    automation::guardedSlot(this, [&] { automation::emitToHost(this, &TemplateSubmenu::chosen, index); });
  });
  return entry;
}

QAction* TemplateSubmenu::entry(int index) const {
  const QList<QAction*> entries = submenu_->actions();
  return index >= 0 && index < entries.size() ? entries[index] : nullptr;
}

int TemplateSubmenu::entryCount() const {
  return static_cast<int>(submenu_->actions().size());
}

void TemplateSubmenu::loadCaptions() {
  const KindTexts texts = kindTexts(kind_);
  if (const auto caption = common::loadres(texts.captionText)) {
    submenu_->setTitle(*caption);
    item_->setText(*caption);
  }
  if (texts.allText != 0) {
    if (const auto caption = common::loadres(texts.allText)) entry(0)->setText(*caption);
  }
}

void TemplateSubmenu::prepare(const QString& databaseName, OleDate day, std::int32_t templateid) {
  if (templateid != 0) {
    item_->setVisible(false);
    return;
  }
  QStringList names;
  std::vector<std::int32_t> ids;
  const bool available = database::db_GetTemplatesAvailable(databaseName, names, ids, kind_, day);
  item_->setEnabled(available);
  // Entries of an earlier call stay in the submenu, behind the disabled item.
  if (!available) return;

  entry(0)->setVisible(true);
  entry(1)->setVisible(true);
  // Clearing from the end leaves positions 0 and 1 untouched.
  while (entryCount() > 2) {
    QAction* last = entry(entryCount() - 1);
    submenu_->removeAction(last);
    delete last;
  }
  // Names and ids are paired by position, so the shorter of the two lists sets the count.
  const int n = static_cast<int>(std::min<size_t>(ids.size(), static_cast<size_t>(names.size())));
  for (int i = 0; i < n; ++i) {
    // A template name shows as it is written: "&" is no mnemonic here.
    QAction* added = addEntry(QString(names[i]).replace(QLatin1Char('&'), QStringLiteral("&&")), i + 2);
    added->setProperty("Tag", QString::number(ids[static_cast<size_t>(i)]));
  }
  // With a single template the item for all and the separator are hidden but still hold positions
  // 0 and 1, so that template keeps index 2.
  item_->setVisible(n >= 1);
  entry(0)->setVisible(n >= 2);
  entry(1)->setVisible(n >= 2);
}

// Index 0 passes on template id 0, which stands for all templates; from 2 on the id is read from
// the item, and a Tag that is not a number ends in false.
bool TemplateSubmenu::insert(int index, const QString& databaseName, OleDate day) const {
  std::int32_t templateId = 0;
  if (index >= 2) {
    const QAction* chosenEntry = entry(index);
    if (chosenEntry == nullptr) return false;
    bool ok = false;
    templateId = chosenEntry->property("Tag").toString().toInt(&ok);
    if (!ok) return false;
  } else if (index != 0) {
    return false;
  }
  return database::db_AddTemplate(databaseName, day, day, kind_, templateId, 0);
}

}  // namespace zevaro::grids
