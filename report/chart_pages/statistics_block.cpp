// The period statistics block: a heading row and one row per figure, label
// left and value right, for one aspect of the entry's period.
#include <algorithm>
#include <cmath>

#include "common/units.h"
#include "database/connection.h"
#include "database/day_info.h"
#include "database/patient_reads.h"
#include "database/pressure_measured.h"
#include "database/sql_days.h"
#include "database/sql_diary.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/chart_pages/visit_counts.h"
#include "report/report_control.h"

namespace zevaro::report::pages {

namespace {

constexpr quint32 kHeadingShade = 0xE0E0E0;

struct Block {
  printer::Printer& vsp;
  QString format;
  double rowSize;
  double headingSize;
  qint16 result = 0;

  void heading(int number) {
    result = -1;
    vsp.setTableBorder(4);
    const auto title = common::loadres(number);
    setArial(vsp, headingSize, true);
    if (title) vsp.AddTable(format, *title, QString(), kHeadingShade);
    setArial(vsp, rowSize, false);
  }
  // A figure row of a language text with the figures as inserts; skipped when
  // the text is missing.
  void row(int number, const QStringList& inserts) {
    if (const auto line = common::loadres(number, inserts)) vsp.AddTable(format, QString(), *line);
  }
  void plainRow(const QString& line) { vsp.AddTable(format, QString(), line); }
  // The appended form of the pump-change, day and visit rows.
  void appendedRow(const QString& line) {
    vsp.AddTable(format, QString(), line, QVariant(), QVariant(), true);
  }
};

QString whole(qint64 value) {
  return QString::number(value);
}

}  // namespace

namespace {

// The days of the entry's period with a dose of the bolus or the rapid group
// or a bolus of the pump table: the bolus days of a block that shows rapid
// boluses as boluses. 0 when the file cannot be read.
qint64 bolusOrRapidDays(Report& report, const ReportParams& params) {
  database::EngineSlot engine;
  database::DatabaseSlot database;
  database::RecordsetSlot rows;
  qint64 days = 0;
  database::db_init(engine, database, report.patientFile().path, true, false);
  if (database) {
    database::db_OpenRecordset(
        database, rows,
        database::SQL_DaysWithInsulinDoses(0, 11, params.datefrom, params.DateUntil, params.TimeFrom,
                                           params.TimeUntil, params.Criteria, params.Days),
        2);
    if (rows && automation::errorState().number() == 0) {
      while (!rows->isEOF()) {
        ++days;
        if (!rows->MoveNext()) break;
      }
      rows->Close();
    }
  }
  automation::errorState().clear();
  return days;
}

database::PeriodStats periodStats(Report& report, const ReportParams& params) {
  database::PeriodStats work;
  database::db_GetStats(report.patientFile().path, qint16(params.PatientID), params.datefrom,
                        params.DateUntil, params.TimeFrom, params.TimeUntil, params.Criteria, params.Days,
                        work, QString(), report.patientSettings());
  return work;
}

}  // namespace

qint16 print_statistics_block(Report& report, double x, double y, qint16 kind, const ReportParams& params,
                              database::PeriodStats& stats, bool compact, qint16& fontSize,
                              const database::PeriodStats* period) {
  stats = {};
  const database::PeriodStats work = period ? *period : periodStats(report, params);
  const qint64 length = qint64(std::floor(params.DateUntil) - std::floor(params.datefrom));
  const bool severalDays = length > 0;
  printer::Printer& vsp = report.vsp();
  // The block's column is its left margin while it prints; however the block
  // ends, printed or without data, the page margin is back afterwards, so
  // that nothing after it (the next page's rules, the next entry) keeps the
  // block's column. When the host ends the run while the block prints, only
  // while the surface is there.
  struct PageMargin {
    QPointer<printer::Printer> vsp;
    ~PageMargin() {
      if (vsp) vsp->setMarginLeft(QStringLiteral("20mm"));
    }
  } pageMargin{&vsp};
  vsp.setMarginLeft(mmText(x));
  vsp.setCurrentY(mmText(y));
  QString format;
  if (fontSize > 0) {
    format = QStringLiteral("<60mm|>50mm;");
  } else {
    fontSize = compact ? 6 : 8;
    format = compact ? QStringLiteral("<25mm|>15mm;") : QStringLiteral("<45mm|>25mm;");
  }
  Block block{vsp, format, double(fontSize), double(fontSize + 1)};
  setArial(vsp, fontSize, false);
  const uchar unit = report.bgUnit();
  const auto glucose = [&](const QVariant& value) {
    return common::cvUnit(value, unit, true, common::kStoredUnit);
  };

  switch (kind) {
    case 0: {
      if (work.nBG <= 0) return 0;
      block.heading(1007);
      block.row(1069, {whole(work.nBG)});
      if (severalDays) {
        block.row(1070, {whole(work.nBGDays)});
        const double perDay = work.nDays > 0 ? double(work.nBG) / work.nDays : 0;
        block.row(1071, {oneDecimal(perDay) + QStringLiteral(" ( ") + oneDecimal(work.sBGPerDay) +
                         QStringLiteral(")")});
      }
      block.row(3039, {glucose(report.bgHypo()), whole(work.nBGHypo)});
      block.row(3040, {glucose(report.bgHyper()), whole(work.nBGHyper)});
      block.row(1072, {glucose(work.iBGAvg)});
      block.plainRow(QStringLiteral("M(80):|") + whole(work.iMValue80));
      block.plainRow(QStringLiteral("M(120):|") + whole(work.iMValue120));
      block.row(1073, {glucose(work.iBGSD)});
      break;
    }
    case 1: {
      if (work.nBP <= 0) return 0;
      block.heading(3004);
      block.row(3005, {whole(work.nBP)});
      if (severalDays) {
        block.row(3009, {whole(work.nBPDays)});
        block.row(3010, {oneDecimal(work.sBPPerDay)});
      }
      // The averages are whole numbers: printed as such, without a decimal.
      // A mean of values never measured (systolic readings alone, no pulse)
      // is no figure: its row is left out.
      for (const auto& [label, mean] : pressureMeans(work))
        if (database::pressureMeasured(mean)) block.row(label, {whole(mean)});
      break;
    }
    case 2: {
      // A single, as its parts: shown from its own decimal form.
      const float total = work.sBolusTotal + work.sBasalTotal + work.sRapidTotal;
      if (!(total > 0)) return 0;
      block.heading(1062);
      block.row(3015, {oneDecimal(total)});
      // Without rows of their own, rapid boluses are boluses: the bolus rows
      // hold them, so that every unit of the total stands in a row. The
      // figures a day are those of the period's days, so they add.
      const bool rapidRows = report.ShowInsulinRapid();
      const bool rapidInBolus = !rapidRows && work.sRapidTotal > 0;
      const float bolusTotal = rapidInBolus ? work.sBolusTotal + work.sRapidTotal : work.sBolusTotal;
      if (bolusTotal > 0) {
        block.row(1076, {oneDecimal(bolusTotal)});
        if (severalDays)
          block.row(1077, {whole(rapidInBolus ? bolusOrRapidDays(report, params) : work.nBolusDays)});
        block.row(1079,
                  {oneDecimal(rapidInBolus ? work.sBolusPerDay + work.sRapidPerDay : work.sBolusPerDay)});
      }
      if (work.sBasalTotal > 0) {
        block.row(1075, {oneDecimal(work.sBasalTotal)});
        if (severalDays) block.row(1078, {whole(work.nBasalDays)});
        block.row(1080, {oneDecimal(work.sBasalPerDay)});
      }
      if (work.sRapidTotal > 0 && rapidRows) {
        block.row(3012, {oneDecimal(work.sRapidTotal)});
        if (severalDays) block.row(3013, {whole(work.nRapidDays)});
        block.row(3014, {oneDecimal(work.sRapidPerDay)});
      }
      if (length == 0) {
        database::DayInfo day;
        const bool hasDay = database::db_GetDayInfo(report.patientFile().path, params.datefrom,
                                                    params.datefrom, QString(), QString(), day);
        if (hasDay && (day.bPumpBatteryChanged || day.bPumpNeedleChanged || day.bPumpInsulinChanged)) {
          vsp.setText(QStringLiteral("\r\n\r\n"));
          block.heading(3046);
          const std::pair<bool, int> changes[] = {{day.bPumpBatteryChanged, 3047},
                                                  {day.bPumpNeedleChanged, 3048},
                                                  {day.bPumpInsulinChanged, 3049}};
          for (const auto& [changed, label] : changes)
            if (changed) block.appendedRow(text(label) + QStringLiteral("|[X]"));
        }
      }
      break;
    }
    case 3: {
      if (!(work.sBUTotal > 0)) return 0;
      block.heading(1081);
      block.row(1082, {plainNumber(work.sBUTotal)});
      if (severalDays) {
        block.row(1083, {whole(work.nBUDays)});
        block.row(1084, {oneDecimal(work.sBUPerDay)});
        const double ratio = (double(work.sBolusTotal) + work.sRapidTotal) / work.sBUTotal;
        block.row(1118, {oneDecimal(ratio) + QStringLiteral(":1")});
      }
      break;
    }
    case 5: {
      if (length != 0) return 0;
      database::DayInfo day;
      if (!database::db_GetDayInfo(report.patientFile().path, params.datefrom, params.datefrom, QString(),
                                   QString(), day))
        break;
      block.heading(3041);
      if (day.iWeight > 0) {
        if (const auto line = common::loadres(3045, {oneDecimal(day.iWeight)})) block.appendedRow(*line);
      }
      const QString mark = QStringLiteral("|") + text(3050);
      if (day.bMenstruation) block.appendedRow(text(3044) + mark);
      if (day.bIllness) block.appendedRow(text(3043) + mark);
      if (day.bHospital) block.appendedRow(text(3042) + mark);
      break;
    }
    case 6: {
      const VisitCounts visits = countVisits(report.patientFile().path, params.datefrom, params.DateUntil);
      if (visits.total <= 0) break;
      block.heading(6046);
      for (int type = 1; type <= 8; ++type) {
        const qint64 count = visits.byType[type];
        if (count <= 0) continue;
        block.appendedRow(doctorTypeName(type, visits.gender) + QStringLiteral(":|") + whole(count));
      }
      break;
    }
    default:
      break;
  }
  stats = work;
  automation::errorState().clear();
  return block.result;
}

namespace {

// Prints (or, measuring, measures) the row of blocks from `top` (mm); the
// lowest point a block reached, in twips.
double statisticsRow(Report& report, double x, double top, qint16 first, qint16 last,
                     const ReportParams& params, const database::PeriodStats& period) {
  printer::Printer& vsp = report.vsp();
  double left = x, bottom = top * kTwipsPerMm;
  for (qint16 kind = first; kind <= last; ++kind) {
    database::PeriodStats scratch;
    qint16 size = 0;
    if (print_statistics_block(report, left, top, kind, params, scratch, true, size, &period) == -1) {
      left += 45;
      bottom = std::max(bottom, vsp.currentY());
    }
  }
  return bottom;
}

// The lowest point the row reaches from `top`, measured without printing.
double measuredRowBottom(Report& report, double x, double top, qint16 first, qint16 last,
                         const ReportParams& params, const database::PeriodStats& period) {
  printer::Printer& vsp = report.vsp();
  double bottom = 0;
  measuredBottom(vsp, [&] { bottom = statisticsRow(report, x, top, first, last, params, period); });
  return bottom;
}

}  // namespace

double statistics_row_height(Report& report, double x, qint16 first, qint16 last,
                             const ReportParams& params) {
  const double top = report.vsp().marginTop() / kTwipsPerMm;
  return measuredRowBottom(report, x, top, first, last, params, periodStats(report, params)) / kTwipsPerMm -
         top;
}

void print_statistics_row(Report& report, double x, double y, qint16 first, qint16 last,
                          const ReportParams& params, std::optional<double> highest) {
  printer::Printer& vsp = report.vsp();
  const database::PeriodStats period = periodStats(report, params);
  // The blocks stand at whole millimetres: the row is measured, and raised,
  // from the millimetre it is placed at, not from a fraction above or below.
  y = automation::roundHalfEven(y);
  const double bottom = measuredRowBottom(report, x, y, first, last, params, period);
  const double top = vsp.marginTop() / kTwipsPerMm;
  const double foot = vsp.PageHeight() - vsp.marginBottom();
  if (bottom > foot && highest) {
    // Raised as far as it must to end above the foot, never above `highest`:
    // the row stays on the page of the charts it sums up where it fits there.
    // Whole millimetres, as the blocks place themselves.
    const double raised = std::floor(y - (bottom - foot) / kTwipsPerMm);
    if (raised >= *highest) {
      statisticsRow(report, x, raised, first, last, params, period);
      return;
    }
  }
  if (bottom > foot && y > top) {
    vsp.NewPage();
    y = top;
  }
  statisticsRow(report, x, y, first, last, params, period);
}

}  // namespace zevaro::report::pages
