// zevaro4_host: the controls of zevaro4 on one window, made by ProgID and
// driven by member name, as a diary program embeds them.
//
//   zevaro4_host [options] <patient file> [password]
//
// Without a password the installation's default password opens the file.
// With --screenshot the window is written as a PNG file and the program ends:
// exit code 1 when a control cannot be made, draws nothing, shows a message
// or cannot read the file.
#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QTime>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "platform/automation/control.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_date.h"
#include "platform/jet/jet_errors.h"
#include "platform/ui/ui_service.h"

namespace {

using zevaro::automation::callByName;
using zevaro::automation::ControlFactory;
using zevaro::automation::setByName;

// An unattended run answers every message box with its default button and
// writes its text to standard error instead of waiting for a user.
class UnattendedUi : public zevaro::ui::UiService {
 public:
  int messages = 0;

  zevaro::ui::MessageAnswer showMessage(const zevaro::ui::MessageBox& box) override {
    ++messages;
    std::fprintf(stderr, "message: %s\n", qPrintable(box.text));
    return defaultAnswer(box);
  }
  QString inputBox(const QString& prompt, const QString&, const QString&) override {
    ++messages;
    std::fprintf(stderr, "input box: %s\n", qPrintable(prompt));
    return {};
  }
  void beep() override {}
  void setBusyPointer(QWidget*, bool) override {}
  void processPendingEvents() override { QCoreApplication::processEvents(); }

 private:
  static zevaro::ui::MessageAnswer defaultAnswer(const zevaro::ui::MessageBox& box) {
    using zevaro::ui::MessageAnswer;
    using zevaro::ui::MessageButtons;
    QList<MessageAnswer> buttons;
    switch (box.buttons) {
      case MessageButtons::Ok:
        buttons = {MessageAnswer::Ok};
        break;
      case MessageButtons::OkCancel:
        buttons = {MessageAnswer::Ok, MessageAnswer::Cancel};
        break;
      case MessageButtons::AbortRetryIgnore:
        buttons = {MessageAnswer::Abort, MessageAnswer::Retry, MessageAnswer::Ignore};
        break;
      case MessageButtons::YesNoCancel:
        buttons = {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
        break;
      case MessageButtons::YesNo:
        buttons = {MessageAnswer::Yes, MessageAnswer::No};
        break;
      case MessageButtons::RetryCancel:
        buttons = {MessageAnswer::Retry, MessageAnswer::Cancel};
        break;
    }
    return buttons.value(box.defaultButton, buttons.first());
  }
};

// The controls the window shows, by name, and the report, which a diary
// program carries hidden to print with.
const char* const kShownControls[] = {
    "bgChart",           "bgAnalyzingChart", "bpChart",      "IGGraph",     "LabChart",
    "NutritionAnalysis", "Calendar",         "ChronoProt",   "BGDataEntry", "BPDataEntry",
    "IGDataEntry",       "MZDataEntry",      "MedDataEntry", "SPDataEntry", "QuickEntry",
};
const char* const kHiddenControl = "report";

struct Session {
  QString file;
  QString password;
  int patient = 1;
  QDate from;
  QDate until;
  QString language;
};

// Sets a property the control may lack: a diary program sets each setting on
// every control and lets a control without it go on without.
void set(QWidget* control, const char* name, const QVariant& value) {
  const auto result = setByName(control, QString::fromLatin1(name), value);
  if (!result.ok() && !result.memberMissing())
    std::fprintf(stderr, "%s.%s: %s\n", qPrintable(control->objectName()), name,
                 qPrintable(result.errorText()));
}

void bind(QWidget* control, const Session& session) {
  set(control, "DatabaseName", session.file);
  set(control, "DBPW", session.password);
  // The charts, the protocol and the report name the patient PatientID, the
  // grids, the quick entry and the nutrition analysis patid.
  set(control, "PatientID", session.patient);
  set(control, "patid", session.patient);
  set(control, "datefrom", zevaro::automation::toOleDate(session.from));
  set(control, "DateUntil", zevaro::automation::toOleDate(session.until));
  // The whole day: the grids and the protocol show the entries of this time window.
  set(control, "TimeFrom", zevaro::automation::toOleTime(QTime(0, 0)));
  set(control, "TimeUntil", zevaro::automation::toOleTime(QTime(23, 59, 59)));
  set(control, "Year", session.until.year());
  set(control, "Month", session.until.month());
  set(control, "LanguageDLL", session.language);
}

// Draws the control anew: RefreshData, or draw on the charts that have no
// RefreshData, or UpdateDayMarkers on the calendar.
bool refresh(QWidget* control) {
  if (callByName(control, QStringLiteral("RefreshData")).ok()) return true;
  if (callByName(control, QStringLiteral("draw"), {0}).ok()) return true;
  return callByName(control, QStringLiteral("UpdateDayMarkers")).ok();
}

// Whether the control's picture holds more than its background.
bool drawsSomething(QWidget* control) {
  const QImage picture = control->grab().toImage();
  if (picture.isNull()) return false;
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != first) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("The zevaro4 controls over one patient file."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The patient file."));
  parser.addPositionalArgument(QStringLiteral("password"), QStringLiteral("Its password (optional)."));
  const QCommandLineOption patientOption(QStringLiteral("patient"), QStringLiteral("Patient number (1)."),
                                         QStringLiteral("number"), QStringLiteral("1"));
  const QCommandLineOption untilOption(
      QStringLiteral("until"), QStringLiteral("Last day, yyyy-mm-dd (today)."), QStringLiteral("day"));
  const QCommandLineOption daysOption(QStringLiteral("days"), QStringLiteral("Days shown (28)."),
                                      QStringLiteral("count"), QStringLiteral("28"));
  const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("Language pack (de)."),
                                          QStringLiteral("name"), QStringLiteral("de"));
  const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                            QStringLiteral("Write the window as PNG and end."),
                                            QStringLiteral("png"));
  parser.addOptions({patientOption, untilOption, daysOption, languageOption, screenshotOption});
  parser.process(app);
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty() || positional.size() > 2) parser.showHelp(2);

  Session session;
  session.file = QFileInfo(positional[0]).absoluteFilePath();
  session.password = positional.value(1);
  session.patient = parser.value(patientOption).toInt();
  session.until = parser.isSet(untilOption) ? QDate::fromString(parser.value(untilOption), Qt::ISODate)
                                            : QDate::currentDate();
  const int days = parser.value(daysOption).toInt();
  if (!session.until.isValid() || days < 1) parser.showHelp(2);
  session.from = session.until.addDays(1 - days);
  session.language = parser.value(languageOption);
  const QString screenshot = parser.value(screenshotOption);

  UnattendedUi unattended;
  if (!screenshot.isEmpty()) zevaro::ui::UiService::install(&unattended);

  QWidget window;
  window.setWindowTitle(QStringLiteral("zevaro4: %1").arg(QFileInfo(session.file).fileName()));
  auto* layout = new QGridLayout(&window);
  int failures = 0;
  QList<QWidget*> controls;
  const int columns = 5;
  int index = 0;
  for (const char* name : kShownControls) {
    const QString progId = ControlFactory::progId(QString::fromLatin1(name));
    auto* cell = new QWidget(&window);
    auto* cellLayout = new QVBoxLayout(cell);
    cellLayout->setContentsMargins(2, 2, 2, 2);
    cellLayout->addWidget(new QLabel(progId, cell));
    QWidget* control = ControlFactory::instance().create(progId, cell);
    if (!control) {
      std::fprintf(stderr, "%s: cannot be made\n", qPrintable(progId));
      ++failures;
    } else {
      control->setObjectName(QString::fromLatin1(name));
      control->setMinimumSize(320, 220);
      cellLayout->addWidget(control, 1);
      // A new instance without saved properties takes its defaults.
      if (auto* asControl = qobject_cast<zevaro::automation::Control*>(control)) asControl->initProperties();
      controls << control;
    }
    layout->addWidget(cell, index / columns, index % columns);
    ++index;
  }
  QWidget* report =
      ControlFactory::instance().create(ControlFactory::progId(QString::fromLatin1(kHiddenControl)), &window);
  if (!report) {
    std::fprintf(stderr, "%s: cannot be made\n", kHiddenControl);
    ++failures;
  } else {
    report->setObjectName(QString::fromLatin1(kHiddenControl));
    report->hide();
    if (auto* asControl = qobject_cast<zevaro::automation::Control*>(report)) asControl->initProperties();
    bind(report, session);
  }

  window.resize(columns * 330, 3 * 260);
  window.show();
  for (QWidget* control : controls) {
    bind(control, session);
    if (!refresh(control)) {
      std::fprintf(stderr, "%s: no RefreshData, draw or UpdateDayMarkers\n",
                   qPrintable(control->objectName()));
      ++failures;
    }
  }
  QCoreApplication::processEvents();
  if (screenshot.isEmpty()) return app.exec();

  for (QWidget* control : controls) {
    if (drawsSomething(control)) continue;
    std::fprintf(stderr, "%s: draws nothing\n", qPrintable(control->objectName()));
    ++failures;
  }
  if (!window.grab().save(screenshot, "PNG")) {
    std::fprintf(stderr, "%s: not written\n", qPrintable(screenshot));
    return 1;
  }
  if (unattended.messages > 0) ++failures;
  // A control that cannot read the file draws its empty frame: the engine's
  // record of failed reads tells.
  const zevaro::jet::ReadFailure unread = zevaro::jet::readFailuresOf(session.file);
  if (unread.count > 0) {
    std::fprintf(stderr, "%s: %llu reads failed, the last: %s\n", qPrintable(session.file),
                 static_cast<unsigned long long>(unread.count), qPrintable(unread.description));
    ++failures;
  }
  std::printf("%lld controls made, %d failures; window: %s\n",
              static_cast<long long>(controls.size()) + (report ? 1 : 0), failures, qPrintable(screenshot));
  return failures == 0 ? 0 : 1;
}
