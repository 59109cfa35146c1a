/*
 * Checks which values a property bag stores, in memory and in a file, and what a later read gives
 * back. A write that matches its default leaves no entry, so a reader has to pass the same default
 * to get the value back. The file tests save through one bag and load through a second on the same
 * path, so the values checked come from disk. After a failed save or a damaged load, the file's
 * contents are checked too.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QSize>
#include <QTemporaryDir>
#include <QTime>

#include "platform/automation/file_property_bag.h"
#include "platform/automation/memory_property_bag.h"

using namespace zevaro::automation;

TEST(AutomationPropertyBag, ValuesEqualToTheirDefaultAreNotStored) {
  struct Case {
    QVariant value;
    QVariant defaultValue;
    bool stored;
  } cases[] = {
      {70, 70, false},
      {70, 70.0, false},  // numbers compare by value whatever their type
      {QVariant::fromValue<short>(70), 70, false},
      {71, 70, true},
      {true, true, false},
      {false, true, true},
      {"", "", false},
      {"a", "A", true},  // texts compare exactly
      {"70", 70, true},
      {QVariant(), QVariant(), false},
      {0, QVariant(), true},
      {QColor(Qt::red), QColor(Qt::red), false},
  };
  for (const auto& c : cases) {
    MemoryPropertyBag bag;
    // The text "70" against the number 70 is stored, and so is 0 against an invalid QVariant:
    // neither pair counts as equal.
    bag.write(QStringLiteral("key"), c.value, c.defaultValue);
    EXPECT_EQ(bag.contains(QStringLiteral("key")), c.stored) << c.value.toString().toStdString();
    // Either way a read with the same default gives the value back.
    EXPECT_TRUE(PropertyBag::equalsDefault(bag.read(QStringLiteral("key"), c.defaultValue), c.value));
  }
}

TEST(AutomationPropertyBag, WritingTheDefaultRemovesAnEarlierValueAndKeysIgnoreCase) {
  MemoryPropertyBag bag;
  bag.write(QStringLiteral("bgHypo"), 60, 70);
  EXPECT_EQ(bag.read(QStringLiteral("BGHYPO"), 70), 60);
  // Spelt differently from the first write, so the removal has to find the entry whatever its
  // case; otherwise the 60 would stay.
  bag.write(QStringLiteral("BgHypo"), 70, 70);
  EXPECT_FALSE(bag.contains(QStringLiteral("bghypo")));
  EXPECT_EQ(bag.read(QStringLiteral("bgHypo"), 70), 70);
  EXPECT_EQ(bag.read(QStringLiteral("missing")), QVariant());
}

TEST(AutomationPropertyBag, FileBagKeepsValuesAndTypes) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chart.props"));
  // Several values show a loss of type or range: 1 << 40 needs more than 32 bits, 0x8000000F is
  // above the largest int, and 0.1f must not come back as a double. The picture bytes carry an
  // explicit length because they start with a zero.
  const QList<std::pair<QString, QVariant>> values = {
      {"Editable", true},
      {"bgHypo", QVariant::fromValue<qint64>(1LL << 40)},
      {"Zoom", 150},
      {"BackColorGraph", QVariant::fromValue(0x8000000Fu)},
      {"scale", 16.65},
      {"factor", QVariant::fromValue(0.1f)},
      {"AppTitle", QString::fromUtf8("Tagebuch \"Grün\"\n2")},
      {"Days", QStringList{"1", "7"}},
      {"Picture", QByteArray("\x00\x01\xff", 3)},
      {"CurrentDate", QDate(2004, 3, 7)},
      {"TimeFrom", QTime(7, 30)},
      {"Stamp", QDateTime(QDate(2004, 3, 7), QTime(7, 30, 15))},
      {"BackColor", QColor(10, 20, 30)},
      {"DayFont", QFont(QStringLiteral("Liberation Sans"), 9)},
  };
  {
    FilePropertyBag bag(path);
    for (const auto& [key, value] : values) bag.write(key, value);
    bag.write(QStringLiteral("Locked"), false, false);  // default: not stored
    ASSERT_TRUE(bag.save());
  }
  FilePropertyBag loaded(path);
  ASSERT_TRUE(loaded.load());
  EXPECT_EQ(loaded.size(), values.size());
  for (const auto& [key, value] : values) {
    const QVariant read = loaded.read(key.toLower());
    // The type is compared on its own because QVariant equality accepts numbers of different
    // types, such as 150 and 150.0.
    EXPECT_EQ(read.metaType(), value.metaType()) << key.toStdString();
    EXPECT_EQ(read, value) << key.toStdString();
  }
  EXPECT_FALSE(loaded.contains(QStringLiteral("Locked")));
  EXPECT_EQ(loaded.keys().front(), "AppTitle");  // the spelling of the write
}

TEST(AutomationPropertyBag, DamagedOrMissingFileReadsEmptyAndIsLeftAlone) {
  QTemporaryDir dir;
  FilePropertyBag missing(dir.filePath(QStringLiteral("none.props")));
  EXPECT_FALSE(missing.load());
  EXPECT_EQ(missing.size(), 0);

  const QString path = dir.filePath(QStringLiteral("damaged.props"));
  const QByteArray damaged = "{\"format\": \"zevaro4-property-bag\", \"version\": 1, \"properties\": [";
  // Four kinds of damage: JSON cut off in the middle, a root that is no object, a foreign format
  // name, and an integer entry holding text.
  for (const QByteArray& content :
       {damaged, QByteArray("[]"), QByteArray("{\"format\":\"other\",\"version\":1,\"properties\":[]}"),
        QByteArray("{\"format\":\"zevaro4-property-bag\",\"version\":1,\"properties\":"
                   "[{\"key\":\"Zoom\",\"type\":\"integer\",\"value\":\"x\"}]}")}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    FilePropertyBag bag(path);
    EXPECT_FALSE(bag.load()) << content.toStdString();
    EXPECT_EQ(bag.size(), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
  }
}

TEST(AutomationPropertyBag, ValueOfATypeWithoutAFileFormLeavesTheFileAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chart.props"));
  FilePropertyBag bag(path);
  bag.write(QStringLiteral("Zoom"), 150);
  ASSERT_TRUE(bag.save());
  // The bag takes the QSize in memory; only the save fails, and it must not write the Zoom entry
  // alone or cut the file short.
  bag.write(QStringLiteral("Size"), QSize(3, 4));
  EXPECT_FALSE(bag.save());
  FilePropertyBag loaded(path);
  ASSERT_TRUE(loaded.load());
  EXPECT_EQ(loaded.keys(), QStringList{"Zoom"});
}
