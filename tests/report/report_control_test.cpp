// The report control's interface: dispatch ids, property writes, persistence,
// printer set-up and keys.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

#include "common/library_state.h"
#include "fixtures/special_files.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_date.h"
#include "report/page_header.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using namespace zevaro::automation;

TEST_F(ReportTest, DispatchIdsFollowTheSlotOrder) {
  const DispatchTable& ids = *report->dispatchTable();
  // The property ids run from 0x68030000 to 0x68030063, which is exactly 100 values. Adding,
  // removing or moving a name in the slot order would give other members the ids that callers
  // already use.
  EXPECT_EQ(Report::propertySlotOrder().size(), 100);
  // The members the quick print program sets by id.
  const std::pair<qint32, const char*> expected[] = {
      {0x68030063, "bgAutoScale"},  {0x68030060, "SaveReport"},       {0x6803005F, "SaveFileName"},
      {0x68030058, "ReportDef"},    {0x68030052, "DatabaseName"},     {0x6803004D, "Preview"},
      {0x6803004A, "bgUnit"},       {0x68030048, "bgHyper"},          {0x68030046, "bgHypo"},
      {0x68030045, "bgTargetmin"},  {0x68030044, "bgTargetmax"},      {0x68030043, "REGROOT"},
      {0x68030039, "LanguageDLL"},  {0x68030037, "Action"},           {0x6803002D, "DBPW"},
      {0x68030025, "colorProtein"}, {0x6803001F, "bgShowTargetArea"}, {0x6803001B, "colorLine"},
      {0x68030018, "ParameterBG"},  {0x68030013, "Device"},           {0x68030000, "ShowDoctor"},
      {0x60030090, "CreateReport"}, {0x600300BD, "ProcessReport"},    {qint32(0xFFFFFE00), "Font"},
  };
  for (const auto& [id, name] : expected) EXPECT_EQ(ids.memberName(id), QString::fromLatin1(name)) << name;
  // Every property the table names is a published property of the control.
  for (const QString& name : Report::propertySlotOrder())
    EXPECT_GE(report->metaObject()->indexOfProperty(name.toLatin1()), 0) << name.toStdString();
  // Every method id has a member behind it.
  for (const qint32 id :
       {0x60030064, 0x60030065, 0x60030066, 0x6003006C, 0x60030080, 0x60030084, 0x60030087, 0x6003008B,
        0x60030090, 0x6003009F, 0x600300A0, 0x600300B1, 0x600300BA, 0x600300BB, 0x600300BD}) {
    const auto name = ids.memberName(id);
    // Stops here when the id is unknown, because the name is dereferenced in the loop below.
    ASSERT_TRUE(name) << std::hex << id;
    bool found = false;
    // The meta-object lists signals, slots and invokable methods only, so a method that is an
    // ordinary C++ member would not be found here even though it compiles.
    for (int m = 0; m < report->metaObject()->methodCount(); ++m)
      found = found || QString::fromLatin1(report->metaObject()->method(m).name()) == *name;
    EXPECT_TRUE(found) << name->toStdString();
  }
  // Goes the whole way once: the value is written by id alone and read back through the C++
  // getter.
  ASSERT_TRUE(setById(report.get(), 0x68030058, QStringLiteral("016|")));
  EXPECT_EQ(report->ReportDef(), "016|");
}

TEST_F(ReportTest, NewControlHasItsDefaultsAndAPeriodOfTwoMonths) {
  EXPECT_EQ(report->datefrom(), toOleDate(QDate::currentDate()));
  EXPECT_EQ(report->DateUntil(), toOleDate(QDate::currentDate().addMonths(2)));
  EXPECT_EQ(report->bgHyper(), 170);
  // The property is a variant, so its type is part of the default: a 16-bit number until a caller
  // writes something else.
  EXPECT_EQ(report->bgHypo().typeId(), QMetaType::Short);
  EXPECT_EQ(report->Zoom(), 100);
  EXPECT_EQ(report->ShowDateOfPrint(), "%d %t");
  EXPECT_EQ(report->colorInsulin1(), 0x00FF00u);
  EXPECT_EQ(report->vsp().fontname(), "arial");
  EXPECT_EQ(report->vsp().fontsize(), 6);
  // Called after the defaults have been checked, since it replaces the two-month period set by the
  // constructor and datefrom becomes 0.
  report->initProperties();
  EXPECT_EQ(report->datefrom(), 0) << "the host's new-instance notification replaces the period";
  ASSERT_NE(report->hiddenControl("bgChart"), nullptr) << "the glucose chart exists in the library";
}

TEST_F(ReportTest, WritesThatDoMoreThanStore) {
  // The setter puts a backslash at the end of the path. An empty path is no exception and becomes
  // a single backslash.
  report->setHTMLOutputPath("C:\\out");
  EXPECT_EQ(report->HTMLOutputPath(), "C:\\out\\");
  report->setHTMLOutputPath("");
  EXPECT_EQ(report->HTMLOutputPath(), "\\");

  QObject* chart = report->hiddenControl("bgChart");
  // The control keeps the variant as it was given, here a text, while the hidden chart holds the
  // number 60.
  ASSERT_TRUE(setByName(report.get(), "bgHypo", QStringLiteral("60")));
  EXPECT_EQ(report->bgHypo(), QVariant(QStringLiteral("60")));
  EXPECT_EQ(chart->property("bgHypo").toInt(), 60);
  // The spy is created after the first write, so the one signal counted below belongs to the
  // refused write.
  QSignalSpy marks(report.get(), &Report::propertyChanged);
  // The refusal comes after the store: the control already holds "abc" and has signalled the
  // change when the conversion to a number fails with error 13, a type mismatch. The chart
  // therefore keeps its earlier 60.
  const CallResult refused = setByName(report.get(), "bgHypo", QStringLiteral("abc"));
  EXPECT_EQ(refused.errorNumber(), 13);
  EXPECT_EQ(report->bgHypo(), QVariant(QStringLiteral("abc")));
  EXPECT_EQ(marks.size(), 1);
  EXPECT_EQ(chart->property("bgHypo").toInt(), 60);

  // Here the conversion comes before the store, unlike bgHypo: 2 becomes true, and a text that is
  // no truth value is refused with the old value kept.
  ASSERT_TRUE(setByName(report.get(), "bgAutoScale", 2));
  EXPECT_EQ(report->bgAutoScale(), QVariant(true));
  EXPECT_FALSE(setByName(report.get(), "bgAutoScale", QStringLiteral("vielleicht")));
  EXPECT_EQ(report->bgAutoScale(), QVariant(true));

  report->setDatabaseName("/daten/patient.db");
  EXPECT_EQ(chart->property("DatabaseName").toString(), "/daten/patient.db");

  // The handler receives the text by reference and may replace it; the property ends up with the
  // handler's text, not the one passed to the setter.
  QObject::connect(report.get(), &Report::StatusChanged, [](QString& status) { status = "abc"; });
  report->setstatus("Seite 1");
  EXPECT_EQ(report->status(), "abc");

  // The password is also written to the library-wide state, so it is not private to this control.
  report->setDBPW("geheim");
  EXPECT_EQ(zevaro::common::library().sDBPassword, "geheim");
  // The error state outlives this control, so the errors raised on purpose are cleared before
  // another test reads it.
  errorState().clear();
}

TEST_F(ReportTest, UnitTextsAndNumbersInFrontOfAPercentSign) {
  // The second argument asks for the unit text: -1 and true append it, while 0 and the number 1
  // leave it out.
  EXPECT_EQ(report->cUnit(120, -1), "120 mg/dl");
  EXPECT_EQ(report->cUnit(120, 0), "120");
  EXPECT_EQ(report->cUnit(120, 1), "120");
  EXPECT_EQ(report->cUnit(-5, true), "-5 mg/dl");
  report->setbgUnit(1);
  // With bgUnit 1 the value passed in is still mg/dl and is converted: 120 divided by about 18 is
  // 6.66, printed as "6,7".
  EXPECT_EQ(report->cUnit(120, -1), "6,7 mmol/l");
  EXPECT_EQ(report->cUnit(120, 0), "6,7");

  // Reads the number in front of the percent sign. Only a point is a decimal sign, so "7,5 %"
  // stops at the comma and gives 7; blanks are skipped, so " 1 2" gives 12; &H starts a
  // hexadecimal number; with nothing in front the result is 0.
  EXPECT_EQ(report->GetVal("12.5%").toDouble(), 12.5);
  EXPECT_EQ(report->GetVal("7,5 %").toDouble(), 7);
  EXPECT_EQ(report->GetVal("%3").toDouble(), 0);
  EXPECT_EQ(report->GetVal("").toDouble(), 0);
  EXPECT_EQ(report->GetVal(" 1 2").toDouble(), 12);
  EXPECT_EQ(report->GetVal("&H1F").toDouble(), 31);

  using zevaro::report::mm;
  // Lengths become whole millimetres with halves rounded to even: 2.5 gives 2 and 3.5 gives 4.
  // 40000 is above 32767, the limit of a 16-bit integer, and like a text that is no number gives
  // an invalid variant.
  EXPECT_EQ(mm(20), QVariant("20mm"));
  EXPECT_EQ(mm(2.5), QVariant("2mm"));
  EXPECT_EQ(mm(3.5), QVariant("4mm"));
  EXPECT_FALSE(mm(40000).isValid());
  EXPECT_FALSE(mm("breit").isValid());
  // The result follows the width in proportion, not by a fixed deduction: all three pairs come to
  // between 62.4 and 62.7 to one.
  EXPECT_EQ(zevaro::report::pageMeasure(11906), 190);
  EXPECT_EQ(zevaro::report::pageMeasure(12240), 196);
  EXPECT_EQ(zevaro::report::pageMeasure(16838), 269);
  errorState().clear();
}

TEST_F(ReportTest, QualityPresetsWriteThePrinterSettings) {
  // The expected values after one preset: quality is compared with PrintQuality, output with
  // Duplex and colour with ColorMode.
  struct Case {
    short preset;
    int quality, output, colour;
  };
  const Case cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {2, -4, 1, 2}, {7, -2, 1, 1}, {11, -4, 2, 1}};
  for (const Case& c : cases) {
    EXPECT_FALSE(report->SetQualityMode(c.preset).isValid());
    EXPECT_EQ(report->vsp().property("PrintQuality").toInt(), c.quality) << c.preset;
    EXPECT_EQ(report->vsp().Duplex(), c.output) << c.preset;
    EXPECT_EQ(report->ColorMode(), c.colour) << c.preset;
  }
  report->vsp().setColorMode(2);
  report->SetQualityMode(12);
  report->SetQualityMode(-1);
  EXPECT_EQ(report->ColorMode(), 2) << "other numbers change nothing";
  // Preset 0 has no fixed values of its own. It showed zeros in the table above, but after these
  // settings and a change of device it comes out with -3, 2 and 2.
  report->vsp().setProperty("PrintQuality", -3);
  report->vsp().setDuplex(2);
  report->setDevice("Etagendrucker");
  EXPECT_EQ(report->vsp().property("Device").toString(), "Etagendrucker");
  report->SetQualityMode(0);
  EXPECT_EQ(report->vsp().property("PrintQuality").toInt(), -3);
  EXPECT_EQ(report->vsp().Duplex(), 2);
  EXPECT_EQ(report->ColorMode(), 2);

  QSignalSpy setup(report.get(), &Report::SetupPrinter);
  report->findChild<QToolButton*>()->click();
  EXPECT_EQ(setup.size(), 1);
}

TEST_F(ReportTest, SavedAndLoadedWithoutThePassword) {
  report->setDBPW("geheim");
  report->setstatus("fertig");
  report->setZoom(75);
  report->setPreviewPages(3);
  // The control and its inner print view each have a preview page. They get different numbers so
  // that saving one in place of the other would show.
  report->setPreviewPage(2);
  report->vsp().setPreviewPage(4);
  report->setsWerbeLogo("/logo.png");
  report->setbgHypo(QVariant::fromValue<qint16>(55));
  report->setDatabaseName("/daten/p.db");
  MemoryPropertyBag bag;
  report->writeProperties(bag);
  EXPECT_FALSE(bag.contains("DBPW"));
  EXPECT_FALSE(bag.contains("Device"));
  EXPECT_FALSE(bag.contains("Preview")) << "the switch is on, its default";

  Report loaded;
  int statusEvents = 0;
  // Connected before the properties are read, so a status event raised during loading would be
  // counted; loading must store the text without the event that setstatus raises.
  QObject::connect(&loaded, &Report::StatusChanged, [&](QString&) { ++statusEvents; });
  loaded.readProperties(bag);
  EXPECT_EQ(loaded.status(), "fertig");
  EXPECT_EQ(statusEvents, 0);
  EXPECT_EQ(loaded.Zoom(), 75);
  EXPECT_EQ(loaded.PreviewPages(), 3);
  EXPECT_EQ(loaded.PreviewPage(), 2) << "both preview-page values kept";
  EXPECT_EQ(loaded.vsp().PreviewPage(), 4);
  EXPECT_EQ(loaded.sWerbeLogo(), "/logo.png");
  EXPECT_EQ(loaded.bgHypo().toInt(), 55);
  EXPECT_TRUE(loaded.Preview());
  EXPECT_EQ(loaded.DatabaseName(), "/daten/p.db");
  EXPECT_EQ(loaded.hiddenControl("bgChart")->property("DatabaseName").toString(), "")
      << "the hidden charts learn the database at the next write or run";
}

TEST_F(ReportTest, EscapeCancelsARunningReport) {
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the cancel flag can be read on the next line
  // without an event loop.
  QApplication::sendEvent(report.get(), &escape);
  EXPECT_TRUE(report->CancelPreview());
}

}  // namespace
// A logo path (the customer's, the footer's) that names a named pipe, a
// device or a folder is refused at once with its message, not waited on; a
// picture file is read.
TEST_F(ReportTest, LogoPathThatIsNoRegularFileIsRefused) {
  const zevaro::testing::SpecialFiles special;
  const QString picture = special.folder() + "/logo.png";
  // A picture of 4 by 2 pixels, so the size check also tells width from height.
  QImage image(4, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture, "PNG"));
  EXPECT_EQ(zevaro::report::logoOfFile(picture).size(), QSize(4, 2));
  for (const QString& path : special.paths()) {
    errorState().clear();
    EXPECT_TRUE(zevaro::report::logoOfFile(path).isNull());
    EXPECT_EQ(errorState().number(), 75) << path.toStdString();
    EXPECT_TRUE(errorState().description().contains("is not a regular file")) << path.toStdString();
    // Cleared between the two calls so that the second error 75 can only come from the property
    // write. That write still stores the refused path.
    errorState().clear();
    report->setsCustomerLogo(path);
    EXPECT_EQ(report->sCustomerLogo(), path);
    EXPECT_EQ(errorState().number(), 75);
  }
  // A file that is not there gives no logo and no message, as before.
  errorState().clear();
  EXPECT_TRUE(zevaro::report::logoOfFile(special.folder() + "/missing.png").isNull());
  EXPECT_EQ(errorState().number(), 0);
}

}  // namespace report_test
