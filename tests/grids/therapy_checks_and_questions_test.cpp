// What the therapy grids check and ask apart from their grid: numbers and
// sport times typed into cells, the delete question and the question about
// unsaved rows, the share pictogram, and the day-template submenu over a
// patient file.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTime>

#include "common/language_text.h"
#include "database/reader_session.h"
#include "grid_fixture.h"
#include "grids/therapy_commands.h"
#include "grids/therapy_edits.h"
#include "grids/therapy_pictogram.h"
#include "grids/therapy_templates.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;

OleDate at(int hour, int minute) {
  return toOleTime(QTime(hour, minute));
}

TEST(TherapyEdits, NumbersTypedWithPointOrCommaAndWhatIsNoNumber) {
  struct Case {
    const char* typed;
    std::optional<double> number;
  } cases[] = {
      {"2,5", 2.5},
      {"2.5", 2.5},
      {"", 0.0},
      {"  ", 0.0},
      {" 3 ", 3.0},
      {"-1,5", -1.5},
      {"abc", std::nullopt},
      {"1,2,3", std::nullopt},
      {"7 IE", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(typedNumber(QString::fromUtf8(c.typed)), c.number) << c.typed;
}

TEST(TherapyEdits, SportMinutesAndTheEndTimeOfTheNextDay) {
  struct Minutes {
    const char* typed;
    std::optional<std::int16_t> minutes;
  } minutes[] = {{"90", 90}, {"-90", 90}, {"29,5", 30},          {"30.5", 30},
                 {"", 0},    {"0", 0},    {"abc", std::nullopt}, {"40000", std::nullopt}};
  for (const Minutes& c : minutes) EXPECT_EQ(typedMinutes(QString::fromUtf8(c.typed)), c.minutes) << c.typed;

  EXPECT_DOUBLE_EQ(timeAfter(at(10, 0), 90), at(11, 30));
  EXPECT_DOUBLE_EQ(timeAfter(at(23, 30), 60), at(0, 30));
  EXPECT_DOUBLE_EQ(timeAfter(at(10, 0), 0), at(10, 0));
  // A start cell that carries its day as well.
  EXPECT_DOUBLE_EQ(timeAfter(toOleDate(QDate(2004, 3, 7)) + at(22, 0), 180), at(1, 0));

  EXPECT_EQ(minutesFromTo(at(10, 0), at(11, 30)), 90);
  EXPECT_EQ(minutesFromTo(at(10, 0), at(10, 0)), 0);
  EXPECT_EQ(minutesFromTo(at(23, 30), at(0, 30)), 60);
  EXPECT_EQ(minutesFromTo(at(10, 0), at(9, 0)), 23 * 60);
}

class TherapyQuestions : public GridFixture {};

TEST_F(TherapyQuestions, DeleteDescriptionsOfTheFourKinds) {
  const OleDate day = toOleDate(QDate(2004, 3, 7));
  common::InsulinRow insulin;
  insulin.vdate = day;
  insulin.vtime = at(7, 30);
  insulin.bolusie = 3.5;
  insulin.basalie = 4;
  insulin.desc = "Rapid\rX";
  EXPECT_EQ(deleteDescription(insulin), "07.03.2004   07:30   7,5 IE Rapid X");

  common::IntakeRow meal;
  meal.vdate = day;
  meal.vtime = at(12, 0);
  meal.value = 4;
  meal.desc = "Mittag";
  EXPECT_EQ(deleteDescription(meal), "07.03.2004   12:00   4,0 BE Mittag");

  common::MedicationRow medication;
  medication.vdate = day;
  medication.vtime = at(8, 0);
  medication.value = 2.5f;
  medication.desc = "Metformin";
  EXPECT_EQ(deleteDescription(medication), "07.03.2004   08:00 Uhr \nMetformin Menge:2,5");

  common::ActivityRow sport;
  sport.vdate = day;
  sport.vtime = at(18, 0);
  sport.value = 45;
  sport.desc = "Laufen";
  EXPECT_EQ(deleteDescription(sport), "07.03.2004   18:00 Uhr \nLaufen Dauer:45 min");
}

TEST_F(TherapyQuestions, DeleteNeedsAnExplicitYesAlsoWithoutLanguageTexts) {
  ui.answer(ui::MessageAnswer::No);
  EXPECT_FALSE(confirmEntryDelete("Eintrag", true));
  ui.answer(ui::MessageAnswer::Yes);
  EXPECT_TRUE(confirmEntryDelete("Eintrag", false));
  ASSERT_EQ(ui.messages().size(), 2);
  EXPECT_EQ(ui.messages()[0].text, "Löschen: Eintrag?");
  EXPECT_EQ(ui.messages()[0].buttons, ui::MessageButtons::YesNo);
  EXPECT_EQ(ui.messages()[0].defaultButton, 0);
  EXPECT_EQ(ui.beeps(), 1);

  // Without a language component the question is still asked.
  common::library().objLanguage.reset();
  ui.answer(ui::MessageAnswer::No);
  EXPECT_FALSE(confirmEntryDelete("Eintrag", false));
  ASSERT_EQ(ui.messages().size(), 3);
  EXPECT_EQ(ui.messages()[2].text, "Wollen Sie diesen Eintrag wirklich löschen?\n\nEintrag");
}

TEST_F(TherapyQuestions, UnsavedRowsAreSavedDiscardedOrKept) {
  ui.answer(ui::MessageAnswer::Yes);
  ui.answer(ui::MessageAnswer::No);
  ui.answer(ui::MessageAnswer::Cancel);
  EXPECT_EQ(askUnsavedRows("Titel"), UnsavedRows::Save);
  EXPECT_EQ(askUnsavedRows("Titel"), UnsavedRows::Discard);
  EXPECT_EQ(askUnsavedRows("Titel"), UnsavedRows::Cancel);
  ASSERT_EQ(ui.messages().size(), 3);
  EXPECT_EQ(ui.messages()[0].buttons, ui::MessageButtons::YesNoCancel);
  EXPECT_EQ(ui.messages()[0].title, "Titel");
  EXPECT_FALSE(ui.messages()[0].text.isEmpty());  // the built-in wording: the test table lacks the text
}

TEST(TherapyPictogram, SharesBandsAndFrame) {
  const quint32 green = 0x00FF00, white = 0xFFFFFF, magenta = 0xFF00FF, blue = 0xFF0000;
  auto pixel = [](const QPixmap& picture, int x, int y) { return picture.toImage().pixelColor(x, y); };
  // Bolus 3, basal 1: the top quarter basal (blue here), the rest bolus (green).
  QPixmap picture = insulinPictogramPicture(3, 1, false, green, blue, magenta);
  ASSERT_EQ(picture.size(), QSize(10, 10));
  EXPECT_EQ(pixel(picture, 4, 1), QColor(Qt::blue));
  EXPECT_EQ(pixel(picture, 4, 6), QColor(Qt::green));
  EXPECT_EQ(pixel(picture, 0, 5), QColor(Qt::black));  // the frame
  // Rapid insulin: framed in the rapid colour.
  picture = insulinPictogramPicture(3, 1, true, green, blue, magenta);
  EXPECT_EQ(pixel(picture, 0, 5), QColor(Qt::magenta));
  // No units: white, no frame.
  picture = insulinPictogramPicture(0, 0, true, green, white, magenta);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) ASSERT_EQ(pixel(picture, x, y), QColor(Qt::white)) << x << "," << y;
}

// The submenu over a patient file: which templates it offers on the day, and
// what choosing them copies into the diary.
class TemplateMenu : public GridFixture {
 protected:
  void addTemplate(int id, const char* name, bool active, const char* applyon) {
    db.row("templates", {{"template_id", id},
                         {"desc", QString::fromUtf8(name)},
                         {"isactive", active ? -1 : 0},
                         {"type", 0},
                         {"applyon", QString::fromUtf8(applyon)}});
  }
  void addInsulin(int templateId, const char* time, double bolus) {
    db.row("template_insulin", {{"template_id", templateId},
                                {"vtime", zevaro::testing::PatientDb::time(time)},
                                {"bolusie", bolus},
                                {"basalie", 0.0},
                                {"desc", "Rapid"},
                                {"event", 0},
                                {"comment", ""},
                                {"method", 0},
                                {"rapid", -1}});
  }
  int insulinRows(const QString& date) {
    database::ReaderSession session(db.path(), true);
    database::ReaderQuery query =
        session.open(QStringLiteral("SELECT count(*) AS n FROM insulin WHERE vdate=#%1#").arg(date));
    return query.isOpen() ? query.field(QStringLiteral("n")).toInt() : -1;
  }
  QStringList captions() const {
    QStringList result;
    for (int i = 0; i < submenu.entryCount(); ++i)
      if (submenu.entry(i)->isVisible()) result << submenu.entry(i)->text();
    return result;
  }

  // 7 March 2004 is a Sunday, 8 March a Monday.
  const OleDate sunday = toOleDate(QDate(2004, 3, 7));
  const OleDate monday = toOleDate(QDate(2004, 3, 8));
  QMenu menu;
  TemplateSubmenu submenu{&menu, nullptr, 2};
};

TEST_F(TemplateMenu, OffersTheTemplatesOfTheDayAndCopiesThemOnce) {
  addTemplate(1, "Wochenende", true, "17");
  addTemplate(2, "Arbeitstag & Sport mit sehr langem Namen", true, "");
  addTemplate(3, "Nur Sport", true, "");
  addInsulin(1, "07:00", 4);
  addInsulin(2, "08:00", 6);
  addInsulin(2, "12:00", 2);
  db.row("template_activities",
         {{"template_id", 3}, {"vtime", zevaro::testing::PatientDb::time("18:00")}, {"value", 30}});

  // Without a language component the design captions stay; the shipped
  // pack gives its own.
  common::library().objLanguage.reset();
  submenu.loadCaptions();
  EXPECT_EQ(submenu.menuItem()->text(), "&Standardvorgaben für Insulin einfügen...");
  common::createLanguageComponent(QStringLiteral("de"));
  submenu.loadCaptions();
  EXPECT_EQ(submenu.menuItem()->text(), "&Tagesvorlage für Insulin einfügen");

  // Sunday: two templates with insulin, so the item for all and the separator.
  submenu.prepare(db.path(), sunday, 0);
  EXPECT_TRUE(submenu.menuItem()->isVisible());
  EXPECT_TRUE(submenu.menuItem()->isEnabled());
  EXPECT_EQ(captions(), (QStringList{"Alle einfügen", "", "Wochenende", "Arbeitstag && Sport mit se..."}));

  // Monday: one template: alone, without the item for all.
  submenu.prepare(db.path(), monday, 0);
  EXPECT_EQ(captions(), QStringList{"Arbeitstag && Sport mit se..."});
  EXPECT_EQ(submenu.entry(2)->property("Tag").toString(), "2");

  // Chosen twice: the second copy adds nothing.
  EXPECT_TRUE(submenu.insert(2, db.path(), monday));
  EXPECT_EQ(insulinRows("3/8/2004"), 2);
  EXPECT_TRUE(submenu.insert(2, db.path(), monday));
  EXPECT_EQ(insulinRows("3/8/2004"), 2);
  // All templates of Sunday, twice; the separator copies nothing.
  EXPECT_FALSE(submenu.insert(1, db.path(), sunday));
  submenu.prepare(db.path(), sunday, 0);
  EXPECT_TRUE(submenu.insert(0, db.path(), sunday));
  EXPECT_TRUE(submenu.insert(0, db.path(), sunday));
  EXPECT_EQ(insulinRows("3/7/2004"), 3);
  EXPECT_EQ(insulinRows("3/8/2004"), 2);

  // A grid that shows a template hides the submenu.
  submenu.prepare(db.path(), sunday, 5);
  EXPECT_FALSE(submenu.menuItem()->isVisible());
}

TEST_F(TemplateMenu, NoTemplateOfTheDayDisablesAndNoneOfTheKindHides) {
  submenu.prepare(db.path(), monday, 0);
  EXPECT_FALSE(submenu.menuItem()->isEnabled());
  EXPECT_TRUE(submenu.menuItem()->isVisible());  // at the first opening

  addTemplate(3, "Nur Sport", true, "");
  db.row("template_activities",
         {{"template_id", 3}, {"vtime", zevaro::testing::PatientDb::time("18:00")}, {"value", 30}});
  submenu.prepare(db.path(), monday, 0);
  EXPECT_FALSE(submenu.menuItem()->isVisible());
}

}  // namespace
}  // namespace zevaro::grids::testing
