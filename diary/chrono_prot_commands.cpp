// The protocol's context menu and commands: new entry, edit, delete, go to a
// date and the display options.
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "common/language_text.h"
#include "common/library_state.h"
#include "common/text_routines.h"
#include "database/delete_data.h"
#include "dialogs/edit_dispatcher.h"
#include "diary/chrono_prot.h"
#include "platform/automation/error_state.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/grid/unbound_grid.h"
#include "platform/ui/ui_service.h"

namespace zevaro::diary {

namespace {

struct MenuEntry {
  const char* tag;  // "L" and the number of the caption's language text
  const char* caption;
};

constexpr MenuEntry kMenu[] = {
    {"L5793", "Gehe zu..."}, {nullptr, "-"}, {"L5760", "Neu..."},   {"L5761", "&Bearbeiten..."},
    {"L5762", "&Löschen"},   {nullptr, "-"}, {"L5766", "Optionen"},
};
constexpr MenuEntry kMenuAction[] = {
    {"L5705", "&Blutzucker"},
    {"L5706", "Blut&druck"},
    {"L5707", "&Insulin"},
    {"L5708", "&Mahlzeiten"},
    {"L5709", "&Sportliche Aktivitäten"},
    {"L5710", "M&edikamente"},
    {nullptr, "-"},
    {"L5714", "Arztbesuch"},
};
constexpr MenuEntry kMenuDetails[] = {
    {"L5715", "&Blutzucker anzeigen"},
    {"L5740", "Blutzucker (kontinuierlich)"},
    {"L5716", "Blut&druck/Puls anzeigen"},
    {"L5717", "Insulin &anzeigen"},
    {"L5718", "&Mahlzeiten anzeigen"},
    {"L5719", "&Sport anzeigen"},
    {"L5720", "M&edikamente anzeigen"},
    {"L5721", "Arztbesuche anzeigen"},
    {nullptr, "-"},
    {"L5722", "Mehrzeilig"},
};

// The menu entries whose index names a command: the go-to-date, edit and delete entries.
constexpr int kGoTo = 0;
constexpr int kNew = 2;
constexpr int kEdit = 3;
constexpr int kDelete = 4;
constexpr int kOptionsSeparator = 5;
constexpr int kOptions = 6;
constexpr int kDoctorVisitEntry = 7;
constexpr int kMultiLineEntry = 9;

QAction* addEntry(QMenu* menu, const MenuEntry& entry) {
  QAction* action = QString::fromUtf8(entry.caption) == QStringLiteral("-")
                        ? menu->addSeparator()
                        : menu->addAction(QString::fromUtf8(entry.caption));
  if (entry.tag != nullptr) action->setProperty("Tag", QString::fromLatin1(entry.tag));
  return action;
}

// The date and time texts of a row read as an OLE date and time.
automation::OleDate readDate(const QString& text) {
  return automation::cDate(text).valueOr(0.0);
}

}  // namespace

void ChronoProt::buildMenu() {
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("menu"));
  for (int i = 0; i < int(std::size(kMenu)); ++i) mnu_.append(addEntry(menu_, kMenu[i]));
  menuAction_ = new QMenu(this);
  menuDetails_ = new QMenu(this);
  mnu_[kNew]->setMenu(menuAction_);
  mnu_[kOptions]->setMenu(menuDetails_);
  for (int i = 0; i < int(std::size(kMenuAction)); ++i) {
    QAction* action = addEntry(menuAction_, kMenuAction[i]);
    mnuAction_.append(action);
    connect(action, &QAction::triggered, this,
            [this, i] { automation::guardedSlot(this, [&] { mnu_action_Click(i); }); });
  }
  for (int i = 0; i < int(std::size(kMenuDetails)); ++i) {
    QAction* action = addEntry(menuDetails_, kMenuDetails[i]);
    if (!action->isSeparator()) action->setCheckable(true);
    mnuDetails_.append(action);
    connect(action, &QAction::triggered, this,
            [this, i] { automation::guardedSlot(this, [&] { mnu_details_Click(i); }); });
  }
  for (int i : {kGoTo, kEdit, kDelete})
    connect(mnu_[i], &QAction::triggered, this,
            [this, i] { automation::guardedSlot(this, [&] { mnu_Click(i); }); });
}

void ChronoProt::LoadCaptions() {
  const auto load = [](const QList<QAction*>& actions) {
    for (QAction* action : actions) {
      QString tag = action->property("Tag").toString();
      if (!tag.startsWith(u'L')) continue;
      tag.remove(u'L');
      bool ok = false;
      const int number = tag.toInt(&ok);
      if (!ok) continue;
      if (const auto caption = common::loadres(number)) action->setText(*caption);
    }
  };
  load(mnu_);
  load(mnuAction_);
  load(mnuDetails_);
}

void ChronoProt::UpdateMenus() {
  LoadCaptions();
  const bool checks[] = {ShowGlucose_,    ShowGlucoseCont_, ShowPressure_, ShowInsulin1_, ShowIntakes_,
                         ShowActivities_, ShowMedicalData_, ShowDoctor_,   false,         MultiLine_};
  for (int i = 0; i < mnuDetails_.size(); ++i)
    if (i != 8) mnuDetails_[i]->setChecked(checks[i]);

  mnu_[kNew]->setVisible(AllowAddNew_);
  mnu_[kEdit]->setVisible(AllowEdit_);
  mnu_[kDelete]->setVisible(AllowDelete_);
  mnu_[kOptionsSeparator]->setVisible(AllowCustomize_);
  mnu_[kOptions]->setVisible(AllowCustomize_);
  const bool allowed[] = {AllowAddBG_,
                          AllowAddPressure_,
                          AllowAddInsulin_,
                          AllowAddIntakes_,
                          AllowAddSport_,
                          AllowAddMedical_,
                          true,
                          true};
  for (int i = 0; i < mnuAction_.size(); ++i) mnuAction_[i]->setVisible(allowed[i]);

  // Going to a date moves among the rows listed: their period decides.
  const bool severalDays = listedSeveralDays_.value_or(datefrom_ != DateUntil_);
  mnu_[kGoTo]->setVisible(severalDays);
  mnu_[1]->setVisible(severalDays);

  const database::ProtocolRow* row = currentRow();
  mnu_[kDelete]->setEnabled(row != nullptr && isEntryRow(*row));
  mnu_[kEdit]->setEnabled(true);
}

void ChronoProt::mnu_Click(int index) {
  automation::runOperation(this, [&] {
    // Every command acts on the rows listed and lists them again as listed.
    if (!actingOnListed_) return actOnListed([&] { mnu_Click(index); });
    switch (index) {
      case kGoTo:
        goToDate();
        break;
      case kEdit:
        editCurrent(false);
        break;
      case kDelete:
        deleteCurrent();
        break;
      default:
        break;
    }
  });
}

void ChronoProt::mnu_action_Click(int index) {
  automation::runOperation(this, [&] {
    if (!actingOnListed_) return actOnListed([&] { mnu_action_Click(index); });
    qint32 remembered = grid_->row();
    if (const database::ProtocolRow* row = currentRow(&remembered)) {
      const auto day = automation::cDate(row->sDate);
      if (day.ok() && !row->sDate.isEmpty()) CurrentDate_ = day.value();
    }
    qint16 kind = 0;
    if (index >= 0 && index <= 5) {
      kind = static_cast<qint16>(index);
    } else if (index == kDoctorVisitEntry) {
      kind = common::kEntryDoctorVisit;
    } else {
      return;
    }
    // The new entry goes into the file listed, on the day pointed at in the list.
    // The protocol may be destroyed while the dialog is shown: it stops there.
    const bool changed = common::EditEntry(this, kind, 0, 0, CurrentDate_, CurrentDate_, 0.0, 0.0, 1, 0, true,
                                           false, listedFrom_.path, listedFrom_.password);
    if (changed) automation::emitToHost(this, &ChronoProt::DataModified);
    grid_->setRow(remembered);
  });
}

void ChronoProt::editCurrent(bool fromDoubleClick) {
  if (!actingOnListed_) return actOnListed([&] { editCurrent(fromDoubleClick); });
  if (fromDoubleClick && !AllowEdit_) return;
  qint32 index = grid_->row();
  const database::ProtocolRow* current = currentRow(&index);
  const database::ProtocolRow row = current != nullptr ? *current : database::ProtocolRow();
  common::library().bLockImported = LockImportedData_;
  const bool locked = LockImportedData_ && row.iKind != -1 && !row.bManual;
  const automation::OleDate day = readDate(row.sDate);
  const automation::OleDate time = readDate(row.sTime);
  // The row is edited in the file it was listed from.
  const bool changed = common::EditEntry(this, row.iKind, 0, row.id, day, day, time, time, 0, 0, false,
                                         locked, listedFrom_.path, listedFrom_.password);
  if (changed) {
    // The host may destroy the protocol in its answer to the read's StatusChanged.
    if (!fromDoubleClick) RefreshData();
    automation::emitToHost(this, &ChronoProt::DataModified);
  }
  if (fromDoubleClick) {
    scrollToTop(index);
  } else {
    grid_->setRow(index);
  }
}

void ChronoProt::deleteCurrent() {
  const database::ProtocolRow* current = currentRow();
  // Only an entry row names one record; a separator or an empty list has
  // nothing to delete.
  if (current == nullptr || !isEntryRow(*current)) return;
  const database::ProtocolRow row = *current;
  ui::MessageAnswer answer = ui::MessageAnswer::Yes;
  if (ConfirmDelete_) {
    QString text = row.sDate + QStringLiteral("   ") + row.sTime + QStringLiteral("   ") + row.sEntry;
    common::replace(text, QStringLiteral("\r"), QStringLiteral(" "));
    ui::ui().beep();
    answer = ui::messageBox(common::loadres(690, {text}).value_or(QString()), ui::MessageButtons::YesNo);
  }
  // The host may destroy the protocol while the question is shown: the
  // delete ends there.
  if (answer != ui::MessageAnswer::Yes) return;
  // The entry the question named: the one in the file the row was listed from.
  automation::errorState().clear();
  bool deleted = false;
  {
    const database::PasswordOfFile password(listedFrom_);
    deleted = database::db_DeleteData(listedFrom_.path, row.iKind, row.id, 0.0, 0.0, 0.0, 0.0, QString(),
                                      QString());
  }
  const QString failure = deleted ? QString() : automation::errorState().failureText();
  RefreshData();
  // A delete the file refused changed nothing; it is said after the reload,
  // whose end sets the status text.
  if (deleted) {
    automation::emitToHost(this, &ChronoProt::DataModified);
  } else {
    setStatusText(failure);
  }
}

void ChronoProt::scrollToTop(qint32 row) {
  if (row < 0 || row >= rowCount_ || grid_->model() == nullptr) return;
  grid_->scrollTo(grid_->model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

void ChronoProt::goToDate() {
  const QString answer = ui::inputBox(common::loadres(692).value_or(QString()),
                                      common::loadres(5794).value_or(QString()), QString());
  if (answer.trimmed().isEmpty() || automation::cDbl(answer).ok()) return;
  const auto asked = automation::cDate(answer);
  if (!asked.ok()) return;
  const double day = std::floor(asked.value());
  for (qint32 i = 0; i < rowCount_; ++i) {
    const auto rowDay = automation::cDate(rows_[static_cast<std::size_t>(i)].sDate);
    if (!rowDay.ok()) continue;
    if (std::floor(rowDay.value()) >= day) {
      scrollToTop(i);
      return;
    }
  }
  scrollToTop(rowCount_ - 1);
}

void ChronoProt::mnu_details_Click(int index) {
  automation::runOperation(this, [&] {
    if (!actingOnListed_) return actOnListed([&] { mnu_details_Click(index); });
    if (index < 0 || index >= mnuDetails_.size() || index == 8) return;
    // A checkable entry has already turned its mark over when it was triggered.
    const bool marked = mnuDetails_[index]->isChecked();
    switch (index) {
      case 0:
        setShowGlucose(marked);
        break;
      case 1:
        setShowGlucoseCont(marked);
        break;
      case 2:
        setShowPressure(marked);
        break;
      case 3:
        setShowInsulin1(marked);
        break;
      case 4:
        setShowIntakes(marked);
        break;
      case 5:
        setShowActivities(marked);
        break;
      case 6:
        setShowMedicalData(marked);
        break;
      case 7:
        setShowDoctor(marked);
        break;
      case kMultiLineEntry:
        setMultiLine(marked);
        break;
      default:
        break;
    }
    // The host may destroy the protocol in its answer to the read's StatusChanged.
    RefreshData();
    automation::emitToHost(this, &ChronoProt::ParameterChanged);
  });
}

}  // namespace zevaro::diary
