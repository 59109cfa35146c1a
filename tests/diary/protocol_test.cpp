#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <functional>

#include "database/patient_settings.h"
#include "database/reader_session.h"
#include "fixtures/damaged_table.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/ole_color.h"
#include "platform/ui/scripted_ui_service.h"
#include "protocol_fixture.h"

namespace protocol_test {
namespace {

using zevaro::automation::LocaleConventions;
using zevaro::grid::CellStyle;

QString shortDate(int year, int month, int day) {
  return LocaleConventions::current().shortDate(QDate(year, month, day));
}

int countRows(const PatientDb& db, const QString& sql) {
  zevaro::database::ReaderSession session(db.path(), true);
  auto query = session.open(sql);
  return query.moveFirst() ? query.field(0).toInt() : -1;
}

TEST_F(ProtocolTest, ListsEveryKindByDayWithSeparators) {
  EXPECT_EQ(prot->rowCount(), 0);  // nothing before RefreshData
  prot->RefreshData();
  ASSERT_GE(prot->rowCount(), 8);
  const auto& rows = prot->rows();
  // Each day begins with its separator: weekday, comma, short date, no blank.
  EXPECT_EQ(rows[0].iKind, -1);
  EXPECT_EQ(cell(0, 0), QStringLiteral("Freitag,") + shortDate(2004, 3, 5));
  EXPECT_FALSE(prot->GetCellText(QStringLiteral("0"), 1).isValid());
  EXPECT_EQ(rows[1].iKind, 0);
  EXPECT_EQ(cell(1, 0), QStringLiteral("07:30"));
  EXPECT_EQ(cell(1, 1), QStringLiteral("Blutzucker 120 mg/dl "));
  EXPECT_EQ(cell(2, 1), QStringLiteral("Insulin 4,0 IE Actrapid"));
  EXPECT_EQ(rows[3].iKind, -1);
  EXPECT_EQ(cell(3, 0), QStringLiteral("Samstag,") + shortDate(2004, 3, 6));
  // An event shows its name in brackets under the time; lines joined by a blank.
  const int imported = rowWith(QStringLiteral("95 mg/dl"));
  ASSERT_GT(imported, 0);
  EXPECT_TRUE(cell(imported, 0).startsWith(QStringLiteral("13:00 (")));
  EXPECT_TRUE(cell(imported, 0).endsWith(u')'));
  EXPECT_EQ(cell(imported, 2), QStringLiteral("nach dem Essen"));
  EXPECT_FALSE(rows[imported].bManual);

  // Multi-line rows keep the line breaks.
  prot->setMultiLine(true);
  EXPECT_EQ(cell(1, 1), QStringLiteral("Blutzucker\r120 mg/dl "));

  // The status texts of a load: the progress text, then the empty text.
  ASSERT_EQ(statuses.size(), 2);
  EXPECT_FALSE(statuses[0].isEmpty());
  EXPECT_TRUE(statuses[1].isEmpty());
  EXPECT_EQ(prot->currentDate(), PatientDb::date(QStringLiteral("3/5/2004")));
}

TEST_F(ProtocolTest, ListsOnlyRealRows) {
  // Five entries on three days: three separators and five entries, no
  // closing rows of the read (no blank band, no blank last row).
  prot->RefreshData();
  ASSERT_EQ(prot->rowCount(), 8);
  EXPECT_EQ(prot->rows()[7].sEntry, QStringLiteral("Sport\r30 min Laufen"));
  EXPECT_EQ(prot->GetRelativeBookmark(QVariant(), -1), QVariant(QStringLiteral("7")));
  for (int row = 0; row < prot->rowCount(); ++row) EXPECT_FALSE(cell(row, 0).isEmpty()) << row;
  // One day: its two entries only.
  prot->setDateUntil(PatientDb::date(QStringLiteral("3/5/2004")));
  prot->RefreshData();
  EXPECT_EQ(prot->rowCount(), 2);
  // A blood pressure without pulse shows its pressure.
  db.row("pressure", {{"vdate", PatientDb::date("3/5/2004")},
                      {"vtime", PatientDb::time("09:00")},
                      {"BPSys", 130},
                      {"BPDia", 85},
                      {"method", 0}});
  prot->RefreshData();
  ASSERT_EQ(prot->rowCount(), 3);
  EXPECT_EQ(cell(2, 1), QStringLiteral("Blutdruck 130/85   "));
}

TEST_F(ProtocolTest, OneDayHasNoSeparatorsAndTheSwitchesSelectKinds) {
  prot->setDateUntil(PatientDb::date(QStringLiteral("3/5/2004")));
  prot->RefreshData();
  for (const auto& row : prot->rows()) EXPECT_NE(row.iKind, -1);
  EXPECT_EQ(rowWith(QStringLiteral("Actrapid")), 1);

  prot->setShowInsulin1(false);
  prot->RefreshData();
  EXPECT_EQ(rowWith(QStringLiteral("Actrapid")), -1);

  for (const char* name : {"ShowGlucose", "ShowInsulin1", "ShowIntakes", "ShowActivities", "ShowDoctor",
                           "ShowPressure", "ShowMedicalData"})
    zevaro::automation::setByName(prot.get(), QLatin1String(name), false);
  prot->RefreshData();
  EXPECT_EQ(prot->rowCount(), 0);
  EXPECT_FALSE(prot->GetRelativeBookmark(QVariant(), 1).isValid());
  EXPECT_FALSE(prot->GetRelativeBookmark(QVariant(), -1).isValid());
}

TEST_F(ProtocolTest, BookmarksStylesAndPictures) {
  prot->RefreshData();
  const int n = prot->rowCount();
  EXPECT_EQ(prot->GetRelativeBookmark(QVariant(), 1), QVariant(QStringLiteral("0")));
  EXPECT_EQ(prot->GetRelativeBookmark(QVariant(), -1), QVariant(QString::number(n - 1)));
  EXPECT_EQ(prot->GetRelativeBookmark(QStringLiteral("2"), 1), QVariant(QStringLiteral("3")));
  EXPECT_EQ(prot->RowFromBookmark(QString::number(n - 1), 1), ChronoProt::kNoRow);
  EXPECT_EQ(prot->RowFromBookmark(QStringLiteral("x"), 0), 0);

  prot->grid()->show();
  const auto rowStyle = [this](int row) {
    CellStyle style;
    emit prot->grid()->fetchRowStyle(0, ChronoProt::BookmarkFromRow(row), &style);
    return style;
  };
  const auto cellStyle = [this](int row, int column) {
    CellStyle style;
    emit prot->grid()->fetchCellStyle(0, 0, ChronoProt::BookmarkFromRow(row), column, &style);
    return style;
  };
  const CellStyle separator = rowStyle(3);
  EXPECT_EQ(zevaro::canvas::fromQColor(separator.backColor), 0xE0E0E0u);
  EXPECT_EQ(separator.fontName, QStringLiteral("arial"));
  EXPECT_TRUE(separator.bold);
  const int saturdayMeal = rowWith(QStringLiteral("Mittag"));
  EXPECT_EQ(zevaro::canvas::fromQColor(rowStyle(saturdayMeal).backColor), 0xFFFFC0u);
  EXPECT_FALSE(rowStyle(1).backColor.isValid());  // a Friday keeps the grid's look

  const int imported = rowWith(QStringLiteral("95 mg/dl"));
  EXPECT_FALSE(cellStyle(imported, 4).foregroundPicture.isNull());
  EXPECT_TRUE(cellStyle(1, 4).foregroundPicture.isNull());  // typed by hand
  EXPECT_FALSE(cellStyle(1, 3).foregroundPicture.isNull());
  EXPECT_TRUE(cellStyle(0, 3).foregroundPicture.isNull());  // separators have no picture
  prot->setLockImportedData(false);
  EXPECT_TRUE(cellStyle(imported, 4).foregroundPicture.isNull());
}

// An entry's method decides what the protocol shows and opens as every view
// reads it: an entry of every kind stored without a method (a dialog's or a
// template copy's of an older file) is the user's own as one of method 0 is:
// no lock picture, and its dialog opens unlocked; an imported one (method 5)
// shows the lock and opens locked while LockImportedData is on.
TEST_F(ProtocolTest, AnEntryStoredWithoutAMethodIsTheUsersOwn) {
  db.pressure("3/7/2004", "09:00", 130, 80, 70).medication("3/7/2004", "20:00", 500, "Metformin");
  prot->setLockImportedData(true);
  prot->grid()->show();
  const auto lockShown = [this](int row) {
    CellStyle style;
    emit prot->grid()->fetchCellStyle(0, 0, ChronoProt::BookmarkFromRow(row), 4, &style);
    return !style.foregroundPicture.isNull();
  };
  const struct {
    const char* method;
    bool imported;
  } methods[] = {{"NULL", false}, {"0", false}, {"5", true}};
  for (const auto& m : methods) {
    for (const char* table : {"glucose", "insulin", "intakes", "activities", "pressure", "medicaldata"})
      db.execute(
          QStringLiteral("UPDATE %1 SET method = %2").arg(QLatin1String(table), QLatin1String(m.method)));
    prot->RefreshData();
    for (std::size_t row = 0; row < prot->rows().size(); ++row) {
      const auto& entry = prot->rows()[row];
      if (entry.iKind == -1 || entry.id == 0) continue;  // a separator or the closing row
      SCOPED_TRACE(QStringLiteral("method %1: %2").arg(QLatin1String(m.method), entry.sEntry).toStdString());
      EXPECT_EQ(entry.bManual, !m.imported);
      EXPECT_EQ(lockShown(int(row)), m.imported);
      calls.clear();
      makeCurrent(int(row));
      emit prot->grid()->doubleClick();
      ASSERT_EQ(calls.size(), 1);
      EXPECT_EQ(calls[0].locked, m.imported);
    }
  }
}

TEST_F(ProtocolTest, MenuFollowsTheRowAndThePermissions) {
  prot->RefreshData();
  makeCurrent(0);
  prot->UpdateMenus();
  const auto& mnu = prot->mnu();
  EXPECT_TRUE(mnu[0]->isVisible());
  EXPECT_FALSE(mnu[4]->isEnabled());  // a separator cannot be deleted
  EXPECT_TRUE(mnu[3]->isEnabled());
  EXPECT_EQ(mnu[4]->text(), QStringLiteral("&Löschen"));
  makeCurrent(1);
  EXPECT_TRUE(mnu[4]->isEnabled());  // the row change renewed the menu

  prot->setAllowDelete(false);
  prot->setAllowCustomize(false);
  prot->setAllowAddBG(false);
  // A list read for one day has no date to go to.
  prot->setDateUntil(PatientDb::date(QStringLiteral("3/5/2004")));
  prot->RefreshData();
  prot->UpdateMenus();
  EXPECT_FALSE(mnu[4]->isVisible());
  EXPECT_FALSE(mnu[5]->isVisible());
  EXPECT_FALSE(mnu[6]->isVisible());
  EXPECT_FALSE(mnu[0]->isVisible());
  EXPECT_FALSE(mnu[1]->isVisible());
  EXPECT_FALSE(prot->mnuAction()[0]->isVisible());
  EXPECT_TRUE(prot->mnuAction()[7]->isVisible());
}

TEST_F(ProtocolTest, DeleteAsksAndRemovesTheEntry) {
  zevaro::ui::ScriptedUiService user;
  prot->RefreshData();
  const int meal = rowWith(QStringLiteral("Mittag"));
  makeCurrent(meal);
  user.answer(zevaro::ui::MessageAnswer::No);
  prot->mnu_Click(4);
  ASSERT_EQ(user.messages().size(), 1);
  EXPECT_TRUE(user.messages()[0].text.contains(shortDate(2004, 3, 6) +
                                               QStringLiteral("   12:00   Mahlzeit 3,5 BE Mittag")))
      << user.messages()[0].text.toStdString();
  EXPECT_EQ(user.beeps(), 1);
  EXPECT_EQ(dataModified, 0);
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT count(*) FROM intakes")), 1);

  user.answer(zevaro::ui::MessageAnswer::Yes);
  prot->mnu_Click(4);
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT count(*) FROM intakes")), 0);
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT count(*) FROM detailed_intakes")), 0);
  EXPECT_EQ(rowWith(QStringLiteral("Mittag")), -1);
  EXPECT_EQ(dataModified, 1);

  // Without confirmation: at once, no question, no beep.
  prot->setConfirmDelete(false);
  makeCurrent(rowWith(QStringLiteral("Laufen")));
  prot->mnu_Click(4);
  EXPECT_EQ(user.messages().size(), 2);
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT count(*) FROM activities")), 0);

  // A separator row deletes nothing.
  makeCurrent(0);
  prot->mnu_Click(4);
  EXPECT_EQ(countRows(db, QStringLiteral("SELECT count(*) FROM glucose")), 2);
}

TEST_F(ProtocolTest, EditAndNewGoThroughTheDispatcher) {
  prot->RefreshData();
  const int imported = rowWith(QStringLiteral("95 mg/dl"));
  makeCurrent(imported);
  zevaro::common::library().bLockImported = false;  // another control's setting
  emit prot->grid()->doubleClick();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].dialog, QStringLiteral("frmBGEdit"));
  EXPECT_EQ(calls[0].id, prot->rows()[imported].id);
  EXPECT_TRUE(calls[0].locked);
  EXPECT_FALSE(calls[0].addNew);
  EXPECT_EQ(dataModified, 1);

  // Cancelled: nothing raised.
  acceptDialogs = false;
  makeCurrent(1);
  prot->mnu_Click(3);
  EXPECT_EQ(calls.size(), 2);
  EXPECT_FALSE(calls[1].locked);  // typed by hand
  EXPECT_EQ(dataModified, 1);

  // Not allowed: a double click does nothing.
  prot->setAllowEdit(false);
  emit prot->grid()->doubleClick();
  EXPECT_EQ(calls.size(), 2);

  // A new meal on the Saturday separator takes its date.
  acceptDialogs = true;
  makeCurrent(3);
  prot->mnu_action_Click(3);
  ASSERT_EQ(calls.size(), 3);
  EXPECT_EQ(calls[2].dialog, QStringLiteral("frmBUEdit"));
  EXPECT_TRUE(calls[2].addNew);
  EXPECT_EQ(calls[2].id, 0);
  EXPECT_EQ(prot->currentDate(), PatientDb::date(QStringLiteral("3/6/2004")));
  EXPECT_EQ(dataModified, 2);
  prot->mnu_action_Click(7);
  EXPECT_EQ(calls.last().dialog, QStringLiteral("frmDocEdit"));
}

TEST_F(ProtocolTest, OptionsAndGoToDate) {
  prot->RefreshData();
  makeCurrent(1);
  ASSERT_TRUE(prot->mnuDetails()[3]->isChecked());
  prot->mnuDetails()[3]->trigger();  // "Insulin anzeigen"
  EXPECT_FALSE(prot->ShowInsulin1());
  EXPECT_TRUE(prot->ShowInsulin2());
  EXPECT_EQ(rowWith(QStringLiteral("Actrapid")), -1);
  EXPECT_EQ(parameterChanged, 1);

  // Go to a date: a short grid so that rows can scroll to the top.
  for (int day = 8; day <= 20; ++day) db.glucose(QStringLiteral("3/%1/2004").arg(day), "07:30", 100 + day);
  prot->setDateUntil(PatientDb::date(QStringLiteral("3/20/2004")));
  prot->resize(520, 140);
  prot->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(prot.get()));
  prot->RefreshData();
  zevaro::ui::ScriptedUiService user;
  const auto topRow = [this] { return prot->grid()->rowAt(0); };
  user.type(QStringLiteral("12.03.2004"));
  prot->mnu_Click(0);
  const int friday = topRow();
  ASSERT_GE(friday, 0);
  EXPECT_EQ(prot->rows()[std::size_t(friday)].iKind, -1);
  EXPECT_EQ(prot->rows()[std::size_t(friday)].sDate, shortDate(2004, 3, 12));
  user.type(QStringLiteral("kein Datum"));
  prot->mnu_Click(0);
  EXPECT_EQ(topRow(), friday);
  user.type(QStringLiteral("1.1.2004"));
  prot->mnu_Click(0);
  EXPECT_EQ(topRow(), 0);
}

TEST_F(ProtocolTest, SavedFormAndLibraryValues) {
  prot->setcolorWeekend(0x123456);
  prot->setbgHyper(180);
  prot->setbgHypo(55);
  // The limits reach the shared settings that the period statistics read.
  EXPECT_EQ(zevaro::database::udtPatientSettings().BGHyper, 180);
  EXPECT_EQ(zevaro::database::udtPatientSettings().BGHypo, 55);
  zevaro::automation::MemoryPropertyBag bag;
  prot->writeProperties(bag);
  EXPECT_TRUE(bag.contains(QStringLiteral("colorweekend")));
  EXPECT_FALSE(bag.contains(QStringLiteral("DBPW")));
  EXPECT_FALSE(bag.contains(QStringLiteral("UserEventList")));

  zevaro::database::udtPatientSettings().BGHyper = 0;
  ChronoProt loaded;
  loaded.readProperties(bag);
  EXPECT_EQ(loaded.colorWeekend(), 0x123456u);
  EXPECT_EQ(loaded.bgHyper(), 180);
  EXPECT_EQ(zevaro::database::udtPatientSettings().BGHyper, 0);  // loading sets no shared value

  // A selected-row colour comes back as it was saved.
  loaded.setSelectedBackColor(0xC0C0C0);
  zevaro::automation::MemoryPropertyBag again;
  loaded.writeProperties(again);
  ChronoProt reloaded;
  reloaded.readProperties(again);
  EXPECT_EQ(reloaded.SelectedBackColor(), 0xC0C0C0u);

  // CurrentDate: a text that is no date leaves it.
  loaded.setCurrentDate(QStringLiteral("kein Datum"));
  EXPECT_EQ(loaded.currentDate(), 0.0);
  EXPECT_FALSE(zevaro::automation::getByName(&loaded, QStringLiteral("REGROOT")).ok());
}

}  // namespace
}  // namespace protocol_test

namespace protocol_test {
namespace {

// A new entry from a day's separator takes that day, also in later centuries:
// the day goes through the row's date text and back.
TEST_F(ProtocolTest, NewEntryOnASeparatorKeepsTheCentury) {
  for (const char* day : {"3/7/2030", "12/31/2099"}) {
    db.glucose(day, "07:30", 120).glucose(day, "12:00", 140);
    prot->setdatefrom(PatientDb::date(QString::fromLatin1(day)) - 1);
    prot->setDateUntil(PatientDb::date(QString::fromLatin1(day)));
    prot->RefreshData();
    int separator = -1;
    for (std::size_t i = 0; i < prot->rows().size(); ++i)
      if (prot->rows()[i].iKind == -1 && !prot->rows()[i].sDate.isEmpty()) separator = static_cast<int>(i);
    ASSERT_GE(separator, 0) << day;
    EXPECT_TRUE(
        prot->rows()[separator].sDate.contains(QDate::fromString(day, "M/d/yyyy").toString("dd.MM.yyyy")))
        << prot->rows()[separator].sDate.toStdString();
    makeCurrent(separator);
    const qsizetype before = calls.size();
    prot->mnu_action_Click(0);
    ASSERT_EQ(calls.size(), before + 1) << day;
    EXPECT_TRUE(calls.last().addNew);
    EXPECT_EQ(zevaro::automation::cDate(calls.last().dateFrom).valueOr(0.0),
              PatientDb::date(QString::fromLatin1(day)))
        << day;
  }
}

// A file that cannot be read is said in the status text, never shown as a
// protocol without entries; the next listing that reads it clears the notice.
TEST_F(ProtocolTest, AnUnreadFileIsSaidNotListedAsEmpty) {
  const QString notRead = QStringLiteral("Die Einträge konnten nicht gelesen werden.");
  prot->RefreshData();
  ASSERT_GT(prot->rowCount(), 0);
  ASSERT_FALSE(statuses.isEmpty());
  EXPECT_EQ(statuses.last(), QString());

  const auto cases = zevaro::testing::readFailureCases(
      db, [this](const QString& path) { prot->setDatabaseName(path); }, QStringLiteral("glucose"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.fail();
    prot->RefreshData();
    EXPECT_EQ(prot->rowCount(), 0);
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.last(), notRead);
    if (!c.mend) continue;
    c.mend();
    prot->RefreshData();
    EXPECT_GT(prot->rowCount(), 0);
    EXPECT_EQ(statuses.last(), QString());
  }
}

// The host destroys the protocol in its answer to a StatusChanged of a read
// (the first, before the file is read, or the last, after it): the read ends
// there, and what asked for the read (the options menu, an edit confirmed
// with OK, a delete) goes on with nothing of the protocol that is gone: no
// ParameterChanged or DataModified of it, and the deleted entry is deleted
// once.
TEST_F(ProtocolTest, HostDestroyingTheProtocolInItsStatusEndsTheRead) {
  enum class Asks { Refresh, Menu, Edit, Delete };
  struct Case {
    const char* name;
    int destroyAtStatus;
    Asks asks;
  };
  for (const Case& c : {Case{"first status of RefreshData", 1, Asks::Refresh},
                        Case{"last status of RefreshData", 2, Asks::Refresh},
                        Case{"first status of a menu's read", 1, Asks::Menu},
                        Case{"last status of a menu's read", 2, Asks::Menu},
                        Case{"first status of an edit's read", 1, Asks::Edit},
                        Case{"last status of an edit's read", 2, Asks::Edit},
                        Case{"first status of a delete's read", 1, Asks::Delete},
                        Case{"last status of a delete's read", 2, Asks::Delete}}) {
    SCOPED_TRACE(c.name);
    PatientDb file;
    file.sport("3/7/2004", "18:00", 30, "Laufen").sport("3/7/2004", "19:00", 20, "Rad");
    zevaro::common::library().sDBPassword = file.password();
    auto* doomed = qobject_cast<ChronoProt*>(
        zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.ChronoProt")));
    ASSERT_TRUE(doomed);
    doomed->initProperties();
    doomed->setDatabaseName(file.path());
    doomed->setdatefrom(PatientDb::date(QStringLiteral("3/5/2004")));
    doomed->setDateUntil(PatientDb::date(QStringLiteral("3/7/2004")));
    doomed->setTimeUntil(PatientDb::time(QStringLiteral("23:59")));
    doomed->setConfirmDelete(false);
    doomed->RefreshData();
    ASSERT_EQ(doomed->rowCount(), 3);
    doomed->grid()->setRow(1);  // "Laufen"
    int seen = 0, told = 0;
    QPointer<ChronoProt> alive(doomed);
    QObject::connect(doomed, &ChronoProt::StatusChanged, [&] {
      if (++seen == c.destroyAtStatus) delete doomed;
    });
    QObject::connect(doomed, &ChronoProt::ParameterChanged, [&] { ++told; });
    QObject::connect(doomed, &ChronoProt::DataModified, [&] { ++told; });
    switch (c.asks) {
      case Asks::Refresh:
        doomed->RefreshData();
        break;
      case Asks::Menu:
        doomed->mnuDetails()[3]->trigger();  // "Insulin anzeigen"
        break;
      case Asks::Edit:
        doomed->mnu_Click(3);
        break;
      case Asks::Delete:
        doomed->mnu_Click(4);
        break;
    }
    EXPECT_FALSE(alive);
    EXPECT_EQ(seen, c.destroyAtStatus);
    EXPECT_EQ(told, 0);
    if (alive) delete doomed;
    EXPECT_EQ(countRows(file, QStringLiteral("SELECT count(*) FROM activities")),
              c.asks == Asks::Delete ? 1 : 2);
  }
  zevaro::common::library().sDBPassword = db.password();
  // The fixture's protocol still reads.
  prot->RefreshData();
  EXPECT_GT(prot->rowCount(), 0);
}

}  // namespace
}  // namespace protocol_test
