#pragma once

#include <QtGlobal>

namespace zevaro::report {

// The report types of a report definition entry (the rpt enumeration).
enum rpt : qint16 {
  rptQuickReport = 0,
  rptBGLine = 1,
  rptBGAnalysis = 2,
  rptBGTimeAnalysis = 3,
  rptBGDayChart = 10,
  rptBGMonChart = 11,
  rptBGStdDay = 12,
  rptIGStdDay = 13,
  rptBPStdDay = 14,
  rptProtocol = 15,
  rptStatistics = 16,
  rptBGBPCompact = 17,
  rptBGCompact = 18,
  rptBPCompact = 19,
  rptBG7Days = 20,
  rptBGStdWeekday = 21,
  rptCompactIG = 22,
  rptBGIGCompact = 23,
  rptCompactBGIG = 23,
  rptBGIGStdDay = 24,
  rptWeight = 25,
  rptTimeZoneAnalysis = 26,
  rptInsulinPumpReport = 27,
  rpt7Days = 28,
  rpt7BPDays = 29,
  rptDoctor = 30,
  rptLabs = 31,
  rptMemos = 32,
  rptPatientInfo = 33,
  rptDiabetesPass = 35,
  rptBZTagebuch = 37,
  rptDataListBG = 40,
  rptDataListBP = 41,
  rptListAnalysisBG = 42,
  rptListAnalysisBP = 43,
  rptBGHistographVerteil = 44,
  rptBGHistograph = 45,
  rptBGVerteil = 46,
  rptBehandlungsprofil = 50,
  rptBehandlungsprofilA = 51,
};

// A title or caption: none, a fixed text, a language text, or a language text
// with another language text as its insert.
struct ReportTitle {
  enum class Kind { None, Fixed, Language, LanguageWithInsert };
  Kind kind = Kind::None;
  int number = 0;
  int insert = 0;
  const char* text = nullptr;
};

// What the run does for one report type: the orientation, the order of its
// footer (F), page start (P) and bookmark tag (T) steps, the title, and the
// page builder with its mode and flag (nullptr: no builder).
struct ReportTypeRow {
  qint16 type;
  int orientation;
  const char* steps;
  ReportTitle title;
  const char* builder;
  qint16 mode;
  bool flag;
};

// The row of a report type; null for a type the run prints nothing for.
const ReportTypeRow* reportTypeRow(qint16 type);

// The caption of the abort window for the report type the control has when a
// run begins; Kind::None leaves the caption as it was.
ReportTitle abortCaption(qint16 type);

}  // namespace zevaro::report
