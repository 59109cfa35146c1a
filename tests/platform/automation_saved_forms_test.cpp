// Every control of the library made by its ProgID reads saved forms whose
// values are hostile (integer limits, NaN, infinities, 1e300, wrong types,
// texts that are no numbers, invalid dates): it refuses what it cannot take,
// keeps its defaults, draws itself and saves a form again, without undefined
// behaviour. Seeded, so that a failure can be run again.
#include <gtest/gtest.h>

#include <QDate>
#include <QFont>
#include <QPixmap>
#include <QRandomGenerator>
#include <QWidget>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/automation/automation_error.h"
#include "platform/automation/control.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/memory_property_bag.h"

using namespace zevaro::automation;

namespace {

// A bag that answers every read with a value of the seed's choosing, or now
// and then with the reader's own default.
class HostileBag : public PropertyBag {
 public:
  explicit HostileBag(quint32 seed) : random_(seed) {}

  QVariant read(const QString& key, const QVariant& defaultValue) const override {
    ++reads_;
    if (key.contains(QLatin1String("DatabaseName"), Qt::CaseInsensitive) ||
        key.contains(QLatin1String("Picture"), Qt::CaseInsensitive))
      return defaultValue;  // no files of the machine
    if (random_.bounded(5) == 0) return defaultValue;
    static const QVariant values[] = {
        QVariant(std::numeric_limits<int>::min()),
        QVariant(std::numeric_limits<int>::max()),
        QVariant(qint64(std::numeric_limits<qint64>::min())),
        QVariant(qint64(std::numeric_limits<qint64>::max())),
        QVariant(std::numeric_limits<double>::quiet_NaN()),
        QVariant(std::numeric_limits<double>::infinity()),
        QVariant(-std::numeric_limits<double>::infinity()),
        QVariant(1e300),
        QVariant(-1e300),
        QVariant(std::numeric_limits<double>::denorm_min()),
        QVariant(short(-32768)),
        QVariant(quint32(0xFFFFFFFF)),
        QVariant(-1),
        QVariant(0),
        QVariant(QStringLiteral("nan")),
        QVariant(QStringLiteral("1e999")),
        QVariant(QStringLiteral("31.02.2004")),
        QVariant(QString()),
        QVariant(QString(4000, QChar(0xFFFF))),
        QVariant(QStringLiteral("\xef\xbb\xbf\u00e4")),
        QVariant(QByteArray("\xff\xfe\x00", 3)),
        QVariant(true),
        QVariant(QDate(1, 1, 1)),
        QVariant(QFont(QStringLiteral("NoSuchFont"), -5)),
        QVariant::fromValue(nullptr),
        QVariant(),
    };
    return values[random_.bounded(int(std::size(values)))];
  }
  void write(const QString&, const QVariant&, const QVariant&) override {}
  bool contains(const QString&) const override { return true; }

  int reads() const { return reads_; }

 private:
  mutable QRandomGenerator random_;
  mutable int reads_ = 0;
};

TEST(SavedForms, EveryControlTakesHostileValuesWithoutHarm) {
  const QStringList progIds = ControlFactory::instance().progIds();
  ASSERT_GE(progIds.size(), 8);
  int forms = 0;
  int refusals = 0;
  for (const QString& progId : progIds) {
    if (progId.endsWith(QLatin1String("SampleChart"))) continue;  // a test's own control
    for (quint32 seed = 1; seed <= 60; ++seed) {
      std::unique_ptr<QWidget> widget(ControlFactory::instance().create(progId));
      auto* control = qobject_cast<Control*>(widget.get());
      ASSERT_TRUE(control) << progId.toStdString();
      HostileBag bag(seed * 7919u + static_cast<quint32>(qHash(progId)));
      const std::string where = progId.toStdString() + " seed " + std::to_string(seed);
      // A form the control refuses is an automation error the host is told
      // of; nothing else may escape.
      try {
        control->readProperties(bag);
      } catch (const AutomationError&) {
        ++refusals;
      }
      widget->resize(240 + static_cast<int>(seed % 5) * 40, 180);
      EXPECT_NO_THROW(widget->grab()) << where;  // drawn with whatever it kept
      // What it kept it saves again.
      MemoryPropertyBag saved;
      EXPECT_NO_THROW(control->writeProperties(saved)) << where;
      if (bag.reads() > 0) ++forms;
    }
  }
  EXPECT_GT(forms, 400);
  EXPECT_GT(refusals, 0);
}

}  // namespace
