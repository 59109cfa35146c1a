#include <gtest/gtest.h>

#include <QComboBox>
#include <QHash>

#include "common/event_codes.h"
#include "common/library_state.h"
#include "database/event_names.h"
#include "fixtures/patient_db.h"
#include "fixtures/shipped_texts.h"
#include "platform/language/language_dll.h"

using namespace zevaro::common;

namespace {

// A language component with a text for every event code the lists show, so
// that each entry can be told by its text.
std::shared_ptr<zevaro::language::LanguageDLL> eventLanguage() {
  QHash<int, QString> texts;
  for (int code = 0; code <= 99; ++code) texts.insert(800 + code, QStringLiteral("E%1").arg(code));
  for (int code = 103; code <= 170; ++code) texts.insert(1800 + code, QStringLiteral("P%1").arg(code));
  texts.insert(802, QStringLiteral("  vor dem Frühstück \r\n"));  // trimmed when shown
  texts.remove(811);                                              // a code without text
  texts.insert(1027, QStringLiteral("Ereignis"));
  return std::make_shared<zevaro::language::LanguageDLL>(texts);
}

// A patient database with the patient's own events 0 and 2 to 5 (event 31 has
// no name); the lists read them anew each time they are filled.
class EventCodes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    patient = new zevaro::testing::PatientDb();
    for (int n : {0, 2, 3, 4, 5})
      patient->row("customevents", {{"evno", n}, {"Event", QStringLiteral("Eigen%1").arg(n)}});
  }
  static void TearDownTestSuite() {
    delete patient;
    patient = nullptr;
  }
  void SetUp() override {
    saved_ = library();
    library().objLanguage = eventLanguage();
    library().sDBPassword = patient->password();
    library().customEventNames.clear();
  }
  // Own event names kept for a file that is never read.
  static QStringList& namesOf(const QString& file) { return library().customEventNames[file]; }
  static inline const QString kNamed = QStringLiteral("named.mdb");
  void TearDown() override { library() = saved_; }

  static zevaro::testing::PatientDb* patient;

  // The item data of every entry of a list, in order.
  static QList<int> codesOf(const QComboBox& list) {
    QList<int> codes;
    for (int i = 0; i < list.count(); ++i) codes.append(list.itemData(i).toInt());
    return codes;
  }

 private:
  LibraryState saved_;
};

QList<int> range(int from, int until) {
  QList<int> codes;
  for (int code = from; code <= until; ++code) codes.append(code);
  return codes;
}

QList<int> defaultOrderWhere(const std::function<bool(int)>& keep) {
  QList<int> codes;
  for (qint16 code : defaultEventOrder())
    if (keep(code)) codes.append(code);
  return codes;
}

const QList<int> kCustomCodes = {30, 32, 33, 34};  // names 0, 2, 3, 4; name 1 is empty, name 5 not offered

zevaro::testing::PatientDb* EventCodes::patient = nullptr;

}  // namespace

TEST_F(EventCodes, TextsByRange) {
  const zevaro::test::MissingTextsAllowed unknownNumbersOnPurpose;
  namesOf(kNamed) = QStringList();
  for (int n = 0; n < 19; ++n) namesOf(kNamed).append(QStringLiteral("C%1").arg(n));
  struct Case {
    QVariant code;
    QString text;
  } cases[] = {
      {-10, "Alarme"},
      {-20, "Ereignisse"},
      {-30, "Nur Basalrate"},
      {-40, "Nur Boli"},
      {-1, ""},
      {0, "E0"},
      {2, "vor dem Frühstück"},
      {11, "Ereignis 11"},  // the pack lacks its text: shown by its number
      {29, "E29"},
      {30, "C0"},
      {48, "C18"},
      {49, ""},  // list shorter than 20
      {50, "E50"},
      {77, "E77"},
      {99, "E99"},
      {100, ""},
      {101, "Hypo-Warning"},
      {102, "Hyper-Warning"},
      {103, "P103"},
      {170, "P170"},
      {171, ""},
      {1000, ""},
      {1001, "Hypo-Alarm"},
      {1002, "Hyper-Alarm"},
      {QString("5"), "E5"},
      {QString("x"), ""},
      {QVariant(), "E0"},  // Empty counts as 0
  };
  for (const auto& c : cases) EXPECT_EQ(GetEvent(c.code, kNamed), c.text) << c.code.toString().toStdString();

  // Code 49 belongs to the patient's own events, not to language text 849.
  namesOf(kNamed).append(QStringLiteral("C19"));
  EXPECT_EQ(GetEvent(49, kNamed), "C19");
}

TEST_F(EventCodes, WithoutLanguageOnlyFixedAndOwnTextsRemain) {
  library().objLanguage.reset();
  namesOf(kNamed) = QStringList{"Eigen0"};
  EXPECT_EQ(GetEvent(5, kNamed), "");
  EXPECT_EQ(GetEvent(120, kNamed), "");
  EXPECT_EQ(GetEvent(30, kNamed), "Eigen0");
  EXPECT_EQ(GetEvent(1001, kNamed), "Hypo-Alarm");
}

TEST(EventTimeSlots, MealEventsMapToTheirSlots) {
  const QHash<qint16, qint16> mealSlots = {{2, 0},  {3, 1},  {4, 2},  {5, 3}, {18, 4},
                                           {19, 5}, {16, 6}, {17, 7}, {7, 8}};
  for (qint16 event = -5; event <= 200; ++event)
    EXPECT_EQ(TranslateEvent2TimeSlot(event), mealSlots.value(event, -1)) << event;
}

TEST(UserEventList, CharactersDecodeToCodes) {
  EXPECT_EQ(decodeUserEventList(""), defaultEventOrder());

  struct Case {
    QString text;
    int position;
    int code;
  } cases[] = {
      {"(", 0, 0},       {")", 0, 1},        {"*", 0, 2},  {"<", 0, 70},   {"C", 0, 77},
      {"D", 0, 28},      {"'", 0, -1},       {" ", 0, -8}, {"((Z", 2, 50}, {"((;", 2, 19},
      {"((?", 2, 73},    {"\u00e9", 0, 193},  // é is 233 in the Western code page
      {"\u20ac", 0, 88},                      // € is 128 there
      {"\u4e2d", 0, 73},  // a character the code page lacks reads as "?" (23, shown as 73)
  };
  for (const auto& c : cases) {
    const EventOrder order = decodeUserEventList(c.text);
    EXPECT_EQ(order[c.position], c.code) << c.text.toStdString();
    // Positions after the text keep their default codes.
    for (int p = c.text.size(); p < kEventOrderLength; ++p) EXPECT_EQ(order[p], defaultEventOrder()[p]);
  }

  // Characters beyond the last position are ignored.
  const EventOrder longList = decodeUserEventList(QString(60, QLatin1Char('*')));
  for (qint16 code : longList) EXPECT_EQ(code, 2);
}

TEST_F(EventCodes, ListsOfEachKind) {
  const QList<int> insulinExtras = [] {
    QList<int> codes{101, 102};
    codes.append(range(103, 170));
    return codes;
  }();
  struct Case {
    qint16 kind;
    QList<int> ordered;
    QList<int> extras;
  } cases[] = {
      {1, defaultOrderWhere([](int c) { return c != 57 && c < 77; }), {}},
      {2, defaultOrderWhere([](int c) { return c != 50 && !(c >= 53 && c <= 56) && c < 77; }), {}},
      {3, defaultOrderWhere([](int c) { return c < 27 || c > 69; }), insulinExtras},
      {4,
       defaultOrderWhere([](int c) { return !(c >= 2 && c <= 6) && !(c >= 16 && c <= 19) && c < 77; }),
       {}},
      {5, defaultOrderWhere([](int c) { return c < 27; }), {}},
      {6, defaultOrderWhere([](int c) { return c < 27; }), {}},
      {0, defaultOrderWhere([](int) { return true; }), {}},
      {11, defaultOrderWhere([](int) { return true; }), {}},   // doctor visit
      {256, defaultOrderWhere([](int) { return true; }), {}},  // glucose through kind 255
  };
  for (const auto& c : cases) {
    QComboBox list;
    list.addItem("left over", 99);
    FillEventCombo(patient->path(), &list, "", c.kind);
    EXPECT_EQ(codesOf(list), c.ordered + kCustomCodes + c.extras) << "kind " << c.kind;
    // The filled list chooses no event for its caller.
    EXPECT_EQ(list.currentIndex(), -1) << "kind " << c.kind;
    EXPECT_EQ(list.currentText(), "") << "kind " << c.kind;
  }
}

TEST_F(EventCodes, PressureListKeepsItsOwnCodes) {
  QComboBox list;
  FillEventCombo(patient->path(), &list, "", 2);
  const QList<int> codes = codesOf(list);
  for (int kept : {51, 52, 57, 58}) EXPECT_TRUE(codes.contains(kept)) << kept;
  for (int dropped : {50, 53, 54, 55, 56, 77}) EXPECT_FALSE(codes.contains(dropped)) << dropped;
}

TEST_F(EventCodes, EntriesCarryTextsAndCodes) {
  QComboBox list;
  FillEventCombo(patient->path(), &list, "", 0);
  EXPECT_EQ(list.itemText(0), "E0");
  EXPECT_EQ(list.itemText(2), "vor dem Frühstück");
  // A code without a language text is still listed, by its number.
  const int index11 = list.findData(11);
  ASSERT_GE(index11, 0);
  EXPECT_EQ(list.itemText(index11), "Ereignis 11");
  EXPECT_EQ(list.itemText(list.findData(30)), "Eigen0");
  EXPECT_EQ(list.itemText(list.findData(34)), "Eigen4");
}

TEST_F(EventCodes, UserOrderRearrangesHidesAndRepeats) {
  QComboBox list;
  // "*" puts event 2 first (it then appears twice), "'" hides position 1.
  FillEventCombo(patient->path(), &list, "*'", 0);
  QList<int> expected{2};
  for (int p = 2; p < kEventOrderLength; ++p) expected.append(defaultEventOrder()[p]);
  EXPECT_EQ(codesOf(list), expected + kCustomCodes);

  // The kind's filter applies to the user's codes too: 77 ("C") is not a meal event.
  FillEventCombo(patient->path(), &list, "C", 4);
  EXPECT_FALSE(codesOf(list).contains(77));
}

TEST_F(EventCodes, OwnEventsAreReadAnewFromTheDatabase) {
  QComboBox list;
  FillEventCombo(patient->path(), &list, "", 5);
  EXPECT_EQ(customEventNames(patient->path()),
            (QStringList{"Eigen0", "", "Eigen2", "Eigen3", "Eigen4", "Eigen5"}));
  EXPECT_EQ(GetEvent(35, patient->path()), "Eigen5");  // named, but only the first five are offered

  // A database that cannot be opened leaves no names: the list has no own events.
  FillEventCombo(patient->folder() + "/missing.db", &list, "", 5);
  EXPECT_EQ(codesOf(list), defaultOrderWhere([](int c) { return c < 27; }));
  EXPECT_EQ(GetEvent(30, patient->folder() + "/missing.db"), "");
}

TEST_F(EventCodes, SelectByItemData) {
  QComboBox list;
  list.addItem("a", 5);
  list.addItem("b", 7);
  list.addItem("c", 7);
  list.setCurrentIndex(0);
  SelectComboItemByData(&list, 7);
  EXPECT_EQ(list.currentIndex(), 1);  // the first of two equal codes
  SelectComboItemByData(&list, 42);
  EXPECT_EQ(list.currentIndex(), 1);  // no match keeps the selection
  SelectComboItemByData(nullptr, 7);  // no list: nothing happens
}

// The shipped pack names the meal, illness and pressure events but not the
// pump's: those are shown by their number wherever events are named, and the
// insulin list offers only the named ones.
TEST_F(EventCodes, CodesTheShippedPackDoesNotNameShowTheirNumber) {
  library().objLanguage = zevaro::language::LanguageDLL::create("de");
  ASSERT_TRUE(library().objLanguage);
  struct Case {
    int code;
    QString text;
  } cases[] = {
      {2, "vor dem Frühstück"},
      {70, "Batteriewechsel"},
      {78, "Ereignis 78"},
      {99, "Ereignis 99"},
      {101, "Hypo-Warning"},
      {103, "Ereignis 103"},
      {110, "Ereignis 110"},
      {170, "Ereignis 170"},
      {100, ""},
      {171, ""},
      {31, ""},  // own event without a name
  };
  for (const Case& c : cases) EXPECT_EQ(GetEvent(c.code, kNamed), c.text) << c.code;

  QComboBox list;
  FillEventCombo(patient->path(), &list, "", 3);
  const QList<int> codes = codesOf(list);
  EXPECT_EQ(codes.mid(codes.size() - 2), (QList<int>{101, 102})) << "no unnamed pump code offered";
  for (int i = 0; i < list.count(); ++i) EXPECT_FALSE(list.itemText(i).isEmpty()) << codes[i];
}
