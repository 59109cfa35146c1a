/*
 * Drives a small sample control through late binding: its properties and methods are reached by
 * name or by numeric id, with arguments converted to the declared types. An id is first turned
 * into a member name by the control's dispatch table, so both ways end at the same member. A
 * failure shows in the returned CallResult and in the shared errorState(), which has to be cleared
 * before a test reads it. The last tests save and load the control through a property bag and
 * create it through the factory by its ProgID.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSignalSpy>
#include <memory>

#include "platform/automation/control.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/automation/ole_conversions.h"

using namespace zevaro::automation;

namespace {

// A small control with the kinds of members the library's controls publish.
class SampleChart : public Control {
  Q_OBJECT
  Q_PROPERTY(short bgHypo READ bgHypo WRITE setBgHypo)
  Q_PROPERTY(QDateTime datefrom READ datefrom WRITE setDatefrom)
  Q_PROPERTY(bool ShowMarquee READ showMarquee WRITE setShowMarquee)
  Q_PROPERTY(QString AppTitle READ appTitle WRITE setAppTitle)
  Q_PROPERTY(int Zoom READ zoom WRITE setZoom)
  Q_PROPERTY(bool GraphReady READ graphReady)
  Q_PROPERTY(Mode ChartMode READ chartMode WRITE setChartMode)
  Q_PROPERTY(uint BackColor READ backColor WRITE setBackColor)

 public:
  // Bars is 3 rather than 1, so a written 3 has to be taken as the enumerator's value and not as
  // its position.
  enum Mode { Line = 0, Bars = 3 };
  Q_ENUM(Mode)

  explicit SampleChart(QWidget* parent = nullptr) : Control(parent) {}

  short bgHypo() const { return bgHypo_; }
  void setBgHypo(short value) {
    bgHypo_ = value;
    // Announces each write, even of an equal value. Loading from a bag goes through this setter
    // and so announces as well.
    markPropertyChanged(QStringLiteral("bgHypo"));
  }
  QDateTime datefrom() const { return datefrom_; }
  void setDatefrom(const QDateTime& value) { datefrom_ = value; }
  bool showMarquee() const { return showMarquee_; }
  void setShowMarquee(bool value) { showMarquee_ = value; }
  QString appTitle() const { return appTitle_; }
  void setAppTitle(const QString& value) { appTitle_ = value; }
  int zoom() const { return zoom_; }
  // Refuses values outside 10..400 the way a control hands an error to its host.
  void setZoom(int value) {
    // Throws before the member is assigned, so a refused value leaves the old zoom in place.
    if (value < 10 || value > 400) throw AutomationError(AutomationError::kInvalidPropertyValue);
    zoom_ = value;
  }
  // Has no WRITE function in its Q_PROPERTY, which makes it the read-only case of the failure
  // test.
  bool graphReady() const { return true; }
  uint backColor() const { return backColor_; }
  void setBackColor(uint value) { backColor_ = value; }
  Mode chartMode() const { return mode_; }
  void setChartMode(Mode mode) { mode_ = mode; }

  Q_INVOKABLE void RefreshData() { ++refreshes; }
  // The added 1000 makes the second argument visible in the result: 180 with a unit gives 10 +
  // 1000 = 1010, and 360 without one gives 20. The cast drops a fraction.
  Q_INVOKABLE short mmol(double mgdl, bool withUnit) {
    return static_cast<short>(mgdl / 18 + (withUnit ? 1000 : 0));
  }
  // The parameter is a QVariant, so an argument arrives in the type the caller gave it.
  Q_INVOKABLE QVariant Echo(const QVariant& value) { return value; }
  Q_INVOKABLE bool DayBold(int day) const { return day == boldDay_; }
  // Together with DayBold this forms an indexed property: the setter is named "set" plus the
  // property and takes the index first, the value last. One day is remembered, and 0 stands for
  // none.
  Q_INVOKABLE void setDayBold(int day, bool bold) { boldDay_ = bold ? day : 0; }
  // Returns its arguments as one text, in parameter order, so a test can see which slot each value
  // reached and whether the last one took its default.
  Q_INVOKABLE QString PrintGraph(QObject* vsp, const QVariant& lXm, const QVariant& lYm, const QVariant& lWm,
                                 const QVariant& lHm, bool NoGrid = false) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(vsp ? vsp->objectName() : QStringLiteral("none"), lXm.toString(), lYm.toString(), lWm.toString(),
             lHm.toString(), NoGrid ? QStringLiteral("nogrid") : QStringLiteral("grid"));
  }
  // Hands the centre of a box back in x and y, and a label, by reference.
  Q_INVOKABLE void Centre(float& x, float& y, float W, float h, QVariant& label) {
    // x and y are input as well as output: half the size is added to what the caller passed, so a
    // start of 100 and a width of 70 give 135.
    x += W / 2;
    y += h / 2;
    label = QStringLiteral("centre");
  }
  Q_INVOKABLE QString Describe() const { return QStringLiteral("chart"); }
  // Shares its name with the one above; the number of arguments decides which of the two is
  // called.
  Q_INVOKABLE QString Describe(const QString& prefix) const { return prefix + QStringLiteral("chart"); }

  const DispatchTable* dispatchTable() const override {
    // Static, so all instances share one table and the returned pointer stays valid after the
    // call.
    static const DispatchTable table{
        {0x68030001, "bgHypo"}, {0x60030002, "RefreshData"}, {0x60030003, "mmol"}, {0x60030004, "Centre"}};
    return &table;
  }

  void readProperties(const PropertyBag& bag) override {
    // 70 is used when the bag has no entry. A stored value that does not convert throws here,
    // before the title is read, so neither member changes.
    setBgHypo(cInt(bag.read(QStringLiteral("bgHypo"), 70)).orThrow());
    setAppTitle(cStr(bag.read(QStringLiteral("AppTitle"), QString())).orThrow());
  }
  void writeProperties(PropertyBag& bag) const override {
    // The last argument is the default, and a value equal to it is not stored. It has to match the
    // fallback in readProperties and the member's initial value, or a skipped value would load as
    // a different one.
    bag.write(QStringLiteral("bgHypo"), bgHypo_, 70);
    bag.write(QStringLiteral("AppTitle"), appTitle_, QString());
  }

  int refreshes = 0;

 private:
  short bgHypo_ = 70;
  QDateTime datefrom_;
  bool showMarquee_ = false;
  QString appTitle_;
  int zoom_ = 100;
  Mode mode_ = Line;
  int boldDay_ = 0;
  // The top bit is set, so the number needs an unsigned type; as a signed one it would be
  // negative.
  uint backColor_ = 0x8000000F;
};

// Registers the class under its bare name; the factory answers to that name with the prefix
// "ZEVARO4OCX." in front.
ZEVARO_REGISTER_CONTROL(SampleChart, "SampleChart");

class LateBinding : public ::testing::Test {
 protected:
  // The error state outlives a single test, so a number left by an earlier one would be taken for
  // this test's own. The chart itself is built anew for each test.
  void SetUp() override { errorState().clear(); }
  SampleChart chart;
};

}  // namespace

// The cases share one chart, and each write is read back at once under the same spelling. The
// value is converted to the property's type: 80.5 becomes 80, 16.7 becomes the German text "16,7",
// and 38053.5 becomes noon on 7 March 2004. The signed -2147483643 has the same 32 bits as
// 0x80000005.
TEST_F(LateBinding, PropertiesByNameWithoutRegardToCaseAndWithConversion) {
  struct Case {
    const char* name;
    QVariant written;
    QVariant read;
  } cases[] = {
      {"bgHypo", 65, QVariant::fromValue<short>(65)},
      {"BGHYPO", "72", QVariant::fromValue<short>(72)},
      {"bghypo", 80.5, QVariant::fromValue<short>(80)},  // halves to even
      {"ShowMarquee", "True", true},
      {"showmarquee", 0, false},
      {"AppTitle", 16.7, "16,7"},
      {"datefrom", QDate(2004, 3, 7), QDateTime(QDate(2004, 3, 7), QTime(0, 0))},
      {"DateFrom", "7.3.2004 07:30", QDateTime(QDate(2004, 3, 7), QTime(7, 30))},
      {"DATEFROM", 38053.5, QDateTime(QDate(2004, 3, 7), QTime(12, 0))},
      {"ChartMode", 3, QVariant::fromValue(SampleChart::Bars)},
      {"BackColor", 0x00C0C0C0, QVariant::fromValue(0x00C0C0C0u)},
      {"backcolor", -2147483643, QVariant::fromValue(0x80000005u)},
      {"BackColor", QVariant::fromValue(0x8000000Fu), QVariant::fromValue(0x8000000Fu)},
      {"BackColor", "16777215", QVariant::fromValue(0x00FFFFFFu)},
  };
  for (const auto& c : cases) {
    const CallResult written = setByName(&chart, QString::fromLatin1(c.name), c.written);
    ASSERT_TRUE(written.ok()) << c.name << ": " << written.errorText().toStdString();
    const CallResult read = getByName(&chart, QString::fromLatin1(c.name));
    ASSERT_TRUE(read.ok()) << c.name;
    EXPECT_EQ(read.value(), c.read) << c.name;
  }
  // Successful calls leave no error number behind.
  EXPECT_EQ(errorState().number(), 0);
}

TEST_F(LateBinding, FailuresLeaveTheStepUndoneAndAreReported) {
  struct Case {
    const char* name;
    QVariant written;
    long error;
  } cases[] = {
      {"bgHypo", 40000, AutomationError::kOverflow},
      {"bgHypo", "many", AutomationError::kTypeMismatch},
      {"ShowMarquee", "maybe", AutomationError::kTypeMismatch},
      {"BackColor", 4294967296.0, AutomationError::kOverflow},
      {"Zoom", 5, AutomationError::kInvalidPropertyValue},  // raised by the setter
      {"GraphReady", false, AutomationError::kPropertyReadOnly},
      {"Criteria", "x", AutomationError::kMemberNotFound},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that a number from the case before cannot hide a failure that was
    // not reported.
    errorState().clear();
    const CallResult result = setByName(&chart, QString::fromLatin1(c.name), c.written);
    EXPECT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.errorNumber(), c.error) << c.name;
    EXPECT_EQ(errorState().number(), c.error) << c.name;
    EXPECT_FALSE(result.errorText().isEmpty());
  }
  // Nothing changed, and the missing member was not created as a dynamic property.
  EXPECT_EQ(chart.bgHypo(), 70);
  EXPECT_EQ(chart.zoom(), 100);
  EXPECT_FALSE(chart.showMarquee());
  // QObject::setProperty would add a dynamic property for an unknown name such as "Criteria", and
  // the write would then seem to have worked.
  EXPECT_TRUE(chart.dynamicPropertyNames().isEmpty());
  EXPECT_TRUE(getByName(&chart, QStringLiteral("Criteria")).memberMissing());
  // Turns a failure that was returned into an exception, for callers that do not look at the
  // result.
  EXPECT_THROW(setByName(&chart, QStringLiteral("Zoom"), 5).throwIfFailed(), AutomationError);
}

TEST_F(LateBinding, MethodsByName) {
  EXPECT_TRUE(callByName(&chart, QStringLiteral("refreshdata")).ok());
  EXPECT_EQ(chart.refreshes, 1);

  // Both texts are converted to the declared double and bool before the call: 180 / 18 + 1000 =
  // 1010.
  const CallResult converted = callByName(&chart, QStringLiteral("MMOL"), {"180", "True"});
  ASSERT_TRUE(converted.ok());
  EXPECT_EQ(converted.value(), QVariant::fromValue<short>(1010));

  EXPECT_EQ(callByName(&chart, QStringLiteral("Echo"), {QDate(2004, 3, 7)}).value(), QDate(2004, 3, 7));
  EXPECT_EQ(callByName(&chart, QStringLiteral("Describe")).value(), "chart");
  EXPECT_EQ(callByName(&chart, QStringLiteral("describe"), {"my "}).value(), "my chart");
  // A property reached through a call reads it.
  EXPECT_EQ(callByName(&chart, QStringLiteral("bgHypo")).value(), QVariant::fromValue<short>(70));

  EXPECT_TRUE(callByName(&chart, QStringLiteral("PrintChart")).memberMissing());
  // The name exists, so a missing argument is a wrong count and not a missing member; a text that
  // is no number is a type mismatch.
  EXPECT_EQ(callByName(&chart, QStringLiteral("mmol"), {1}).errorNumber(),
            AutomationError::kWrongArgumentCount);
  EXPECT_EQ(callByName(&chart, QStringLiteral("mmol"), {"x", true}).errorNumber(),
            AutomationError::kTypeMismatch);
  // Signals are not members a caller can call.
  EXPECT_TRUE(callByName(&chart, QStringLiteral("propertyChanged"), {"x"}).memberMissing());
  // A null object is answered like an unknown member instead of being used.
  EXPECT_TRUE(callByName(nullptr, QStringLiteral("RefreshData")).memberMissing());
}

// These members come from QWidget under other spellings: Enabled reaches isEnabled() and SetFocus
// reaches setFocus().
TEST_F(LateBinding, WidgetMembersAnswerTheirPlatformNames) {
  ASSERT_TRUE(setByName(&chart, QStringLiteral("Enabled"), false).ok());
  EXPECT_FALSE(chart.isEnabled());
  EXPECT_EQ(getByName(&chart, QStringLiteral("Enabled")).value(), false);
  // Just the success of the call is checked, as a widget that is not shown does not hold the
  // keyboard focus.
  EXPECT_TRUE(callByName(&chart, QStringLiteral("SetFocus")).ok());
}

TEST_F(LateBinding, ObjectsOptionalAndNamedArguments) {
  QObject printer;
  printer.setObjectName(QStringLiteral("vsp"));
  // Carries a plain pointer, so the printer has to live as long as the calls that use it.
  const QVariant vsp = QVariant::fromValue(&printer);
  const QVariantList box = {vsp, 20, 30, 170, "80"};
  // Five values for six parameters: NoGrid takes its default, which shows as "grid".
  EXPECT_EQ(callByName(&chart, QStringLiteral("PrintGraph"), box).value(), "vsp 20 30 170 80 grid");
  EXPECT_EQ(callByName(&chart, QStringLiteral("printgraph"), box, {{QStringLiteral("nogrid"), true}}).value(),
            "vsp 20 30 170 80 nogrid");
  // Positional values fill the parameters from the left and named ones the rest, in whatever order
  // they come: lHm is given first and still lands last, after lWm.
  EXPECT_EQ(callByName(&chart, QStringLiteral("PrintGraph"), {vsp, 1, 2}, {{"lHm", 4}, {"lWm", 3}}).value(),
            "vsp 1 2 3 4 grid");
  EXPECT_EQ(
      callByName(&chart, QStringLiteral("PrintGraph"), box, {{QStringLiteral("Grid"), true}}).errorNumber(),
      AutomationError::kNamedArgumentNotFound);
  // A name fills only its own parameter; the four required ones after vsp are still missing.
  EXPECT_EQ(callByName(&chart, QStringLiteral("PrintGraph"), {}, {{"vsp", vsp}}).errorNumber(),
            AutomationError::kWrongArgumentCount);
  // An object that is not an object where one is expected.
  EXPECT_EQ(callByName(&chart, QStringLiteral("PrintGraph"), {"text", 1, 2, 3, 4}).errorNumber(),
            AutomationError::kTypeMismatch);
}

TEST_F(LateBinding, ArgumentsByReferenceComeBackToTheCaller) {
  // By name: the by-reference entries take the member's values, in the
  // parameter's type; the others stay as the caller gave them.
  QVariantList box = {100, "40", 70, 30, QVariant()};
  const CallResult centred = callByName(&chart, QStringLiteral("centre"), box);
  ASSERT_TRUE(centred.ok()) << centred.errorNumber() << " " << centred.errorText().toStdString();
  // 100 + 70 / 2 = 135 and 40 + 30 / 2 = 55. The text "40" comes back as a number, while the width
  // and height keep the caller's integers.
  EXPECT_EQ(box, (QVariantList{135.0f, 55.0f, 70, 30, "centre"}));

  // By id, through the same member.
  QVariantList byId = {0, 0, 10, 20, 1};
  ASSERT_TRUE(callById(&chart, 0x60030004, byId).ok());
  EXPECT_EQ(byId, (QVariantList{5.0f, 10.0f, 10, 20, "centre"}));

  // Named arguments come back in their own entries.
  QVariantList positional = {1, 2};
  QList<NamedArgument> named = {{"h", 4}, {"label", QVariant()}, {"W", 2}};
  // x and y are given by position and the rest by name, out of order: 1 + 2 / 2 = 2 and 2 + 4 / 2
  // = 4.
  ASSERT_TRUE(callByName(&chart, QStringLiteral("Centre"), positional, named).ok());
  EXPECT_EQ(positional, (QVariantList{2.0f, 4.0f}));
  // h is passed by value, so its entry stays as it was given, while label next to it is filled in.
  EXPECT_EQ(named[0].value, 4);
  EXPECT_EQ(named[1].value, "centre");

  // A call that fails leaves the caller's values; a list the caller cannot
  // take back still calls the member.
  QVariantList refused = {"x", 0, 10, 20, 1};
  EXPECT_EQ(callByName(&chart, QStringLiteral("Centre"), refused).errorNumber(),
            AutomationError::kTypeMismatch);
  EXPECT_EQ(refused, (QVariantList{"x", 0, 10, 20, 1}));
  EXPECT_TRUE(callByName(&chart, QStringLiteral("Centre"), {0, 0, 10, 20, 1}).ok());
}

TEST_F(LateBinding, IndexedPropertiesGoThroughTheirMethods) {
  // The index list goes ahead of the value, so this ends in setDayBold(12, true).
  ASSERT_TRUE(setByName(&chart, QStringLiteral("DayBold"), true, {12}).ok());
  EXPECT_EQ(getByName(&chart, QStringLiteral("daybold"), {12}).value(), true);
  EXPECT_EQ(getByName(&chart, QStringLiteral("DayBold"), {13}).value(), false);
}

TEST_F(LateBinding, CallsByIdReachTheSameMembers) {
  ASSERT_TRUE(setById(&chart, 0x68030001, 90).ok());
  EXPECT_EQ(chart.bgHypo(), 90);
  EXPECT_EQ(getById(&chart, 0x68030001).value(), QVariant::fromValue<short>(90));
  EXPECT_TRUE(callById(&chart, 0x60030002).ok());
  EXPECT_EQ(chart.refreshes, 1);
  // 360 / 18 = 20 with nothing added, as the second argument is false.
  EXPECT_EQ(callById(&chart, 0x60030003, {360, false}).value(), QVariant::fromValue<short>(20));
  EXPECT_TRUE(callById(&chart, 0x7fff).memberMissing());

  const DispatchTable& table = *chart.dispatchTable();
  // The table can be read both ways: a name in another case still finds its id, and an id gives
  // the name as declared. An unknown id gives an empty optional.
  EXPECT_EQ(table.id(QStringLiteral("REFRESHDATA")), 0x60030002);
  EXPECT_EQ(table.memberName(0x68030001), "bgHypo");
  EXPECT_FALSE(table.memberName(1).has_value());
}

TEST_F(LateBinding, WritesMarkTheChangedPropertyForTheHost) {
  // The spy has to be connected before the write, or the signal would be missed.
  QSignalSpy marks(&chart, &Control::propertyChanged);
  ASSERT_TRUE(setByName(&chart, QStringLiteral("bgHypo"), 60).ok());
  ASSERT_EQ(marks.size(), 1);
  // The host gets the property's name as the control spells it.
  EXPECT_EQ(marks.front().front().toString(), "bgHypo");
}

TEST_F(LateBinding, SavedPropertiesRoundTripThroughABag) {
  MemoryPropertyBag bag;
  chart.writeProperties(bag);
  EXPECT_EQ(bag.size(), 0);  // all defaults: nothing stored
  chart.setBgHypo(65);
  chart.setAppTitle(QStringLiteral("Diary"));
  chart.writeProperties(bag);
  // The keys are not in the order of writing, as bgHypo is written before AppTitle.
  EXPECT_EQ(bag.keys(), QStringList({"AppTitle", "bgHypo"}));

  SampleChart loaded;
  loaded.readProperties(bag);
  EXPECT_EQ(loaded.bgHypo(), 65);
  EXPECT_EQ(loaded.appTitle(), "Diary");

  // A stored value of the wrong type makes the load fail with the automation error.
  bag.write(QStringLiteral("BGHYPO"), "high", 70);
  EXPECT_THROW(loaded.readProperties(bag), AutomationError);
}

TEST(ControlFactoryTest, CreatesRegisteredControlsByProgId) {
  auto& factory = ControlFactory::instance();
  EXPECT_TRUE(factory.isRegistered(QStringLiteral("ZEVARO4OCX.SampleChart")));
  EXPECT_TRUE(factory.progIds().contains(QStringLiteral("ZEVARO4OCX.SampleChart")));
  // No parent is given, so the caller owns the new control and the unique_ptr deletes it.
  std::unique_ptr<QWidget> control(factory.create(QStringLiteral("zevaro4ocx.samplechart")));
  ASSERT_NE(control, nullptr);
  EXPECT_NE(qobject_cast<SampleChart*>(control.get()), nullptr);

  QWidget parent;
  // Here the parent owns the child and deletes it at the end of the test, so it must not be
  // deleted by hand.
  QWidget* child = factory.create(ControlFactory::progId(QStringLiteral("SampleChart")), &parent);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parentWidget(), &parent);

  // Cleared so that the number checked below can come only from the two failed creations, which
  // return null instead of throwing.
  errorState().clear();
  EXPECT_EQ(factory.create(QStringLiteral("ZEVARO4OCX.NoSuchChart")), nullptr);
  EXPECT_EQ(factory.create(QStringLiteral("SampleChart")), nullptr);  // the prefix is part of the ProgID
  EXPECT_EQ(errorState().number(), AutomationError::kCannotCreateObject);
}

#include "automation_late_binding_test.moc"
