// CreateReport: the run over the entries of the report definition.
#include <QDateTime>

#include "common/language_text.h"
#include "common/library_state.h"
#include "common/parameter_text.h"
#include "common/text_routines.h"
#include "database/connection.h"
#include "database/data_range.h"
#include "database/patient_reads.h"
#include "database/patient_settings.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "platform/ui/ui_service.h"
#include "report/page_builders.h"
#include "report/page_header.h"
#include "report/report_control.h"
#include "report/report_definition.h"
#include "report/report_types.h"

namespace zevaro::report {

namespace {

using printer::Printer;

constexpr qint32 kOrientation = 9;
constexpr qint32 kPaperSize = 13;
constexpr qint32 kStartDoc = 65;
constexpr qint32 kNewPage = 68;
constexpr qint32 kAction = 72;
constexpr qint32 kPageCount = 90;
constexpr qint32 kFooter = 95;
constexpr qint32 kSaveDoc = 123;
constexpr qint32 kAbortCaption = 148;
constexpr qint32 kAbortTexts[] = {149, 150, 151};
constexpr qint32 kAbortWindow = 152;
constexpr qint32 kStartTag = 189;
constexpr qint32 kEndTag = 190;

class Surface {
 public:
  explicit Surface(Printer& vsp) : vsp_(vsp) {}
  void set(qint32 id, const QVariant& value) {
    automation::setById(&vsp_, Printer::dispatchTable(), id, value);
  }
  QVariant get(qint32 id) { return automation::getById(&vsp_, Printer::dispatchTable(), id).value(); }
  void call(qint32 id, const QVariantList& args = {}) {
    automation::callById(&vsp_, Printer::dispatchTable(), id, args);
  }

 private:
  Printer& vsp_;
};

// The text of a title or caption: none when the language component lacks it.
std::optional<QString> titleText(const ReportTitle& title) {
  switch (title.kind) {
    case ReportTitle::Kind::None:
      return std::nullopt;
    case ReportTitle::Kind::Fixed:
      return QString::fromUtf8(title.text);
    case ReportTitle::Kind::Language:
      return common::loadres(title.number);
    case ReportTitle::Kind::LanguageWithInsert: {
      const auto insert = common::loadres(title.insert);
      if (!insert) return std::nullopt;
      return common::loadres(title.number, {*insert});
    }
  }
  return std::nullopt;
}

// The hourglass pointer while the run works, put back however it ends.
class BusyPointer {
 public:
  BusyPointer() { ui::ui().setBusyPointer(nullptr, true); }
  ~BusyPointer() { ui::ui().setBusyPointer(nullptr, false); }
};

}  // namespace

ReportParams Report::currentParams() const {
  ReportParams params;
  params.PatientID = automation::cInt(PatientID_).valueOr(0);
  params.datefrom = datefrom_;
  params.DateUntil = DateUntil_;
  params.TimeFrom = TimeFrom_;
  params.TimeUntil = TimeUntil_;
  params.Days = Days_;
  params.bgUnit = bgUnit_;
  return params;
}

QString Report::footerText(const QString& title, bool removeAmpersands, const QString& dateOfPrint) const {
  const auto pageCount = automation::cInt(Surface(*vsp_).get(kPageCount)).valueOr(0);
  const auto text = common::loadres(
      1050, {databaseFileName(DatabaseName_) + dateOfPrint, title, QString::number(pageCount)});
  if (!text) return {};
  QString footer = *text;
  if (removeAmpersands) common::replace(footer, QStringLiteral("&"), QString());
  return footer;
}

void Report::CreateReport() {
  Surface vsp(*vsp_);
  BusyPointer busy;
  setCancelPreview(false);
  database::db_GetCustomEvents(DatabaseName_, common::library().aCustomEventNames);
  database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true, false);
  const qint16 patient = automation::cInt(PatientID_).valueOr(0);
  for (const char* table : {"glucose", "pressure", "insulin"}) {
    if (datefrom_ != 0) break;
    qint32 count = 0;
    OleDate first = 0, last = 0;
    database::db_GetPatientDataRange(database::objDatabase(), patient, QString::fromLatin1(table), count,
                                     first, last);
    setdatefrom(first);
  }
  database::db_GetSettings(DatabaseName_, patient, database::udtPatientSettings());
  load_bg_limits();
  CleanUp();
  for (const char* name : {"bgChart", "bgDayChart", "bpChart", "IGGraph", "LabChart1", "NutritionAnalysis1"})
    setup_chart(hiddenControl(QString::fromLatin1(name)));
  const auto patientNumber = automation::cLng(PatientID_);
  if (patientNumber) ReportPatient.lPatientID = patientNumber.value();

  const int abortTextNumbers[] = {901, 1051, 1052};
  for (int i = 0; i < 3; ++i) {
    if (const auto text = common::loadres(abortTextNumbers[i])) vsp.set(kAbortTexts[i], *text);
  }
  if (const auto caption = titleText(abortCaption(ReportType_))) vsp.set(kAbortCaption, *caption);
  vsp.set(kAbortWindow, true);
  SetQualityMode(QualityMode_);
  vsp.set(kAction, Printer::kActionAbandon);
  const int paper = vsp.get(kPaperSize).toInt();
  if (paper != printer::kPaperA4 && paper != printer::kPaperLetter) vsp.set(kPaperSize, printer::kPaperA4);
  vsp.call(kStartDoc);
  const QStringList elements = split_text(ReportDef_, QStringLiteral("|"), -1, 0);
  automation::errorState().clear();

  const qint16 highest = qint16(elements.size() - 1);
  for (qint16 index = 0; index <= highest; ++index) {
    const QString& element = elements[index];
    if (!element.isEmpty()) {
      ProcessReport(element);
      ReportParams params = currentParams();
      vsp.set(kFooter, QString());
      QString dateOfPrint = ShowDateOfPrint_;
      common::replace(
          dateOfPrint, QStringLiteral("%d"),
          automation::oleFormat(automation::toOleDate(QDate::currentDate()), QStringLiteral("Short date")));
      common::replace(
          dateOfPrint, QStringLiteral("%t"),
          automation::oleFormat(automation::toOleTime(QTime::currentTime()), QStringLiteral("Short Time")));
      if (!dateOfPrint.isEmpty()) dateOfPrint = common::loadres(5892, {dateOfPrint}).value_or(QString());

      const ReportTypeRow* row = reportTypeRow(ReportType_);
      if (row) {
        vsp.set(kOrientation, row->orientation);
        const std::optional<QString> title = titleText(row->title);
        for (const char step : std::string_view(row->steps)) {
          if (step == 'F') {
            vsp.set(kFooter, footerText(title.value_or(QString()), row->type != 10, dateOfPrint));
          } else if (step == 'P') {
            vsp.call(index == 0 ? kStartDoc : kNewPage);
          } else if (step == 'T' && title) {
            vsp.call(kStartTag, {QStringLiteral("%PDFHeader|1|") + *title});
            vsp.call(kEndTag);
          }
        }
        if (row->type == 42 || row->type == 43) {
          const QString value = common::ParseParameter(QStringLiteral("StatInterval"),
                                                       row->type == 42 ? ParameterBG_ : ParameterBP_);
          const auto interval = readWholeNumber(value);
          if (interval) setStatInterval(*interval);
        }
        const PageBuilder builder =
            row->builder ? pageBuilder(QString::fromLatin1(row->builder)) : PageBuilder();
        if (row->type == 10) {
          // One page of day charts for each day of the period.
          const qint16 days = qint16(automation::roundHalfEven(DateUntil_ - datefrom_));
          for (qint16 j = 0; j <= days; ++j) {
            params.datefrom = params.DateUntil = datefrom_ + j;
            qint16 mode = row->mode;
            if (builder) builder(*this, params, mode, row->flag);
            if (days > 0 && j < days) vsp.call(kNewPage);
            ui::ui().processPendingEvents();
            if (CancelPreview_) {
              CleanUp();
              vsp.set(kAction, Printer::kActionAbandon);
              setCancelPreview(false);
              return;
            }
          }
        } else if (builder) {
          qint16 mode = row->mode;
          builder(*this, params, mode, row->flag);
        }
      }
    }
    vsp.call(kEndTag);
    automation::errorState().clear();
    short processed = short(index + 1);
    short total = highest;
    emit progress(processed, total);
  }

  vsp.set(kAction, Printer::kActionEndDoc);
  if (SaveReport_ && !SaveFileName_.isEmpty()) vsp.call(kSaveDoc, {SaveFileName_, true});
  automation::errorState().clear();
  emit OutputReady();
}

void Report::ProcessReport(const QString& sRep) {
  const ReportEntry entry = parseReportEntry(sRep);
  if (entry.type) setReportType(*entry.type);
  if (!entry.hasPeriod()) return;
  setdatefrom(entry.firstDay);
  setDateUntil(entry.lastDay);
  setTimeFrom(entry.timeFrom);
  setTimeUntil(entry.timeUntil);
  setDays(entry.days);
}

}  // namespace zevaro::report
