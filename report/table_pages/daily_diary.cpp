// The printed diabetes diary: a day table per day with the glucose bands, the
// therapy rows, the legends of the day's insulins and medications, and the
// day information.
#include "report/table_pages/daily_diary.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <functional>

#include "common/language_text.h"
#include "common/library_state.h"
#include "common/registry_access.h"
#include "common/units.h"
#include "database/day_info.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "platform/ui/ui_service.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"
#include "report/table_pages/printed_days.h"

namespace zevaro::report::daily_diary {

namespace {

using automation::OleDate;
using database::DiaryRow;
using pages::setArial;

constexpr quint32 kGrey = 0xC0C0C0;
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kTargetBands = 0xC0FFC0;

// Items of one time column of a block.
enum Item {
  kTime = 0,
  kBand1 = 1,
  kBolus = 10,
  kBasal,
  kRapid,
  kMixed,
  kMed1,
  kMed2,
  kMed3,
  kBread,
  kSport,
  kPressure
};
constexpr int kItems = 20;
using CellGrid = std::array<std::array<QString, kItems>, kBlockColumns>;

QString text(int number) {
  return common::loadres(number).value_or(QString());
}

// An amount as stored: a quarter tablet reads "0,25".
QString amount(float value) {
  return value > 0 ? common::amountText(value) : QString();
}

QString glucoseText(double mgdl, uchar unit) {
  return common::cvUnit(mgdl, unit, false, common::kStoredUnit);
}

// The texts of the block's 13 columns from the rows 13 b to 13 b + 12.
CellGrid fillGrid(const std::vector<DiaryRow>& rows, int block, uchar unit) {
  CellGrid grid;
  for (int column = 0; column < kBlockColumns; ++column) {
    const int index = block * kBlockColumns + column;
    if (isEmptyRow(rows, index)) continue;
    const DiaryRow& row = rows[size_t(index)];
    std::array<QString, kItems>& cells = grid[size_t(column)];
    cells[kTime] = automation::oleFormat(row.vTime, QStringLiteral("Short Time"));
    if (const int band = glucoseBand(row.iGlucose); band > 0)
      cells[size_t(kBand1 + band - 1)] = glucoseText(row.iGlucose, unit);
    cells[kBolus] = amount(row.sBolus);
    cells[kBasal] = amount(row.sBasal);
    cells[kRapid] = amount(row.sRapid);
    cells[kMixed] = amount(row.sMixed);
    cells[kMed1] = amount(row.sMed1);
    cells[kMed2] = amount(row.sMed2);
    cells[kMed3] = amount(row.sMed3);
    cells[kBread] = amount(row.sIntake);
    if (row.iSport > 0) cells[kSport] = QString::number(row.iSport);
    if (row.iBPSys > 0 && row.iBPDia > 0)
      cells[kPressure] = QString::number(row.iBPSys) + u'/' + QString::number(row.iBPDia);
  }
  return grid;
}

QString rowText(const QString& label, const CellGrid& grid, int item) {
  QString row = label;
  for (const auto& cells : grid) row += u'|' + cells[size_t(item)];
  return row;
}

// The unit row, the eight band rows with the limits marked, rows "150" and
// "100" shaded. The limits compare with the stored mg/dl of each reading of
// the block, whatever unit the cells show.
void printBands(Report& report, printer::Printer& vsp, const QString& format, const CellGrid& grid,
                const std::vector<DiaryRow>& rows, int block) {
  const uchar unit = report.bgUnit();
  vsp.AddTable(format, QString(), common::cvUnit(-1, unit, true, common::kStoredUnit) + QString(13, u'|'),
               kGrey, kWhite, true);
  vsp.StartTable();
  for (int band = 8; band >= 1; --band)
    vsp.AddTable(format, QString(), rowText(glucoseText(band * 50, unit), grid, kBand1 + band - 1), kGrey,
                 kWhite, band < 8);
  const double hypo = automation::cDbl(report.bgHypo()).valueOr(0);
  const double hyper = report.bgHyper();
  for (int column = 0; column < kBlockColumns; ++column) {
    const int index = block * kBlockColumns + column;
    if (isEmptyRow(rows, index)) continue;
    const int mgdl = rows[size_t(index)].iGlucose;
    const int band = glucoseBand(mgdl);
    if (band <= 0) continue;
    // Band 8 is the first table row, band 1 the eighth; the label is column 1.
    const int row = 9 - band;
    if (mgdl < hypo) {
      vsp.setTableCell(25, row, column + 2, true);
      vsp.setTableCell(21, row, column + 2, report.colorBGHypo());
    }
    if (mgdl > hyper) {
      vsp.setTableCell(25, row, column + 2, true);
      vsp.setTableCell(21, row, column + 2, report.colorBGHyper());
    }
  }
  for (int row : {6, 7}) vsp.setTableCell(20, row, 1, row, 14, kTargetBands);
  vsp.EndTable();
}

// One table of value rows: label and the item of every column, for each
// switched-on position.
struct ValueRow {
  int position;
  int label;
  int item;
};

void printValueRows(printer::Printer& vsp, const DiarySwitches& switches, const QString& format,
                    const CellGrid& grid, std::initializer_list<ValueRow> rows) {
  vsp.StartTable();
  bool first = true;
  for (const ValueRow& row : rows) {
    if (!switches.on(row.position)) continue;
    vsp.AddTable(format, QString(), rowText(text(row.label), grid, row.item), kGrey, kWhite, !first);
    first = false;
  }
  vsp.EndTable();
}

void newPage(printer::Printer& vsp);

struct LegendEntry {
  int label;
  const NameList* names;
};

// A borderless legend table: label and names side by side, labels in italics.
// A legend that goes to a new page prints the day's heading there first.
void printLegend(printer::Printer& vsp, int heading, const QString& format,
                 std::initializer_list<LegendEntry> entries, const std::function<void()>& dayHeading) {
  QString body;
  int lines = 0;
  for (const LegendEntry& entry : entries) {
    if (entry.names->text().trimmed().isEmpty()) continue;
    body += pages::cellText(vsp, text(entry.label)) + u'|' + entry.names->text() + u'|';
    lines = std::max(lines, entry.names->size() + 1);
  }
  if (body.isEmpty()) return;
  // The heading stays with its names: both go to a new page when they would
  // not fit below.
  setArial(vsp, 8, true);
  const double line = vsp.TextHeight(QStringLiteral("Xg"));
  if (vsp.currentY() + (lines + 2) * line + 50 > vsp.PageHeight() - vsp.marginBottom()) {
    newPage(vsp);
    dayHeading();
    setArial(vsp, 8, true);
  }
  vsp.setText(QStringLiteral("\n"));
  vsp.setText(text(heading) + QStringLiteral("\n"));
  setArial(vsp, 8, false);
  vsp.StartTable();
  vsp.setTableBorder(0);
  vsp.AddTable(format, QString(), body);
  const int labels = int(format.count(u'|') + 1) / 2;
  for (int i = 0; i < labels; ++i) vsp.setTableCell(26, QVariant(), 1 + 2 * i, true);
  vsp.EndTable();
}

void printDayInformation(Report& report, printer::Printer& vsp, OleDate day) {
  database::DayInfo info;
  if (!database::db_GetDayInfo(report.patientFile().path, day, day, QString(), QString(), info)) return;
  vsp.setText(QStringLiteral("\n"));
  vsp.setFontname(QStringLiteral("arial"));
  vsp.setFontsize(8);
  vsp.setFontBold(true);
  vsp.setText(text(3041) + QStringLiteral("\n"));
  vsp.setFontBold(false);
  const QString blanks(10, u' ');
  QString first, second;
  if (info.iWeight > 0)
    first = text(4308) + u' ' + pages::plainNumber(info.iWeight) + QStringLiteral(" kg") + blanks;
  if (info.dBodyFat > 0)
    first += text(4273) + u' ' + pages::plainNumber(info.dBodyFat) + QStringLiteral(" %");
  if (info.bIllness) second = text(4302) + blanks;
  if (info.bHospital) second += text(4301);
  for (const QString& line : {first, second})
    if (!line.isEmpty()) vsp.setText(line + QStringLiteral("\n"));
  vsp.setText(QStringLiteral("\n"));
  QString memo = info.memo;
  memo.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  memo.replace(u'\r', u' ');
  memo.replace(u'\n', u' ');
  if (memo.trimmed().isEmpty()) return;
  setArial(vsp, 8, true);
  vsp.setText(text(4342) + QStringLiteral("\n"));
  setArial(vsp, 8, false);
  vsp.setText(memo);
}

// The height of one block of the day table in arial 8, twips: its table rows
// and the line breaks between its tables.
double blockTwips(printer::Printer& vsp, const DiarySwitches& switches) {
  setArial(vsp, 8, false);
  const double line = vsp.TextHeight(QStringLiteral("X"));
  // A table row is one line of text and the cell's padding above and below.
  const double row = vsp.TextHeight(QStringLiteral("Xg")) + 50;
  int rows = 1 + (switches.on(1) ? 9 : 0);
  for (int position = 2; position <= 11; ++position) rows += switches.on(position);
  // The sport label takes two lines in its narrow column.
  if (switches.on(10)) ++rows;
  return rows * row + 2 * line;
}

// Starts a new page and places the position at its top.
void newPage(printer::Printer& vsp) {
  vsp.NewPage();
  vsp.setCurrentY(QStringLiteral("20mm"));
}

}  // namespace

bool DiarySwitches::on(int position) const {
  return position >= 1 && position <= text.size() && text[position - 1] == u'1';
}

bool DiarySwitches::runOn(int first, int last) const {
  bool ok = false;
  const qlonglong number = text.mid(first - 1, last - first + 1).toLongLong(&ok);
  return !ok || number > 0;
}

DiarySwitches readSwitches(const QString& parameterBG) {
  struct Setting {
    const char* name;
    bool shown;
  };
  static constexpr Setting kSettings[] = {
      {"ShowBGEntry", true},    {"ShowBolusEntry", true},    {"ShowBasalEntry", true},
      {"ShowRapidEntry", true}, {"ShowMixEntry", true},      {"ShowOAD1Entry", true},
      {"ShowOAD2Entry", true},  {"ShowOAD3Entry", false},    {"ShowIntakeEntry", true},
      {"ShowSportEntry", true}, {"ShowPressureEntry", true},
  };
  const QString key =
      common::library().sRegRoot + QStringLiteral("\\Profiles\\Default\\User Configuration\\DiaryEntry");
  DiarySwitches switches;
  std::array<bool, 11> shown{};
  for (size_t i = 0; i < std::size(kSettings); ++i) {
    QVariant value = kSettings[i].shown ? QStringLiteral("-1") : QStringLiteral("0");
    common::RegReadValue(common::HKEY_CURRENT_USER, key, QString::fromLatin1(kSettings[i].name), value);
    const auto flag = automation::cBool(value);
    // A value that is no Boolean adds no character and hides the kind from the query.
    if (flag) switches.text += flag.value() ? u'1' : u'0';
    shown[i] = flag && flag.value();
  }
  automation::errorState().clear();
  database::DiaryColumns& q = switches.query;
  q.glucose = shown[0];
  q.bolus = shown[1];
  q.basal = shown[2];
  q.rapid = shown[3];
  q.mixed = shown[4];
  q.med1 = shown[5];
  q.med2 = shown[6];
  q.med3 = shown[7];
  q.meal = shown[8];
  q.sport = shown[9];
  q.pressure = shown[10];
  if (!parameterBG.isEmpty()) switches.text = parameterBG;
  if (switches.text.size() != 11) switches.text = QStringLiteral("11111111111");
  return switches;
}

int glucoseBand(int value) {
  if (value < 1) return 0;
  return std::clamp((value - 1) / 50 + 1, 1, 8);
}

bool isEmptyRow(const std::vector<DiaryRow>& rows, int index) {
  if (index < 0 || size_t(index) >= rows.size()) return true;
  const DiaryRow& r = rows[size_t(index)];
  if (r.bUsed == 0) return true;
  return r.vTime == 0 && r.iGlucose < 1 && r.sBolus < 0 && r.sBasal < 0 && r.sRapid < 0 && r.sMixed < 0 &&
         r.sIntake < 0 && r.iSport < 0 && r.iBPSys < 0 && r.iBPDia < 0;
}

int blockCount(const std::vector<DiaryRow>& rows) {
  if (isEmptyRow(rows, 0)) return 1;
  int blocks = 1;
  for (int first : {13, 26, 39})
    if (!isEmptyRow(rows, first)) ++blocks;
  return blocks;
}

void NameList::add(const QString& name) {
  if (!name.isEmpty() && !names_.contains(name)) names_.append(name);
}

QString NameList::text() const {
  QString out;
  for (const QString& name : names_) out += name + QStringLiteral("\r\n");
  return out;
}

void print_diary_table(Report& report, double x, OleDate day, bool suppressHeading) {
  printer::Printer& vsp = report.vsp();
  vsp.setMarginLeft(QStringLiteral("20mm"));
  vsp.setTableBorder(7);
  const double w = (160 - 2 * x) / kBlockColumns;

  const DiarySwitches switches = readSwitches(report.ParameterBG());
  std::vector<DiaryRow> rows;
  database::GetBGDiary(report.patientFile().path, day, rows, switches.query);
  automation::errorState().clear();
  if (rows.size() > size_t(kMostTimes)) rows.resize(size_t(kMostTimes));
  const int blocks = blockCount(rows);
  const double blockHeight = blockTwips(vsp, switches);

  // Stored names go into table cells: the separators become ",".
  std::array<NameList, 7> names;
  if (switches.runOn(2, 8)) {
    for (const DiaryRow& row : rows) {
      const QString* kinds[7] = {&row.strBolusDesc, &row.strBasalDesc, &row.strRapidDesc, &row.strMixedDesc,
                                 &row.strMedDesc1,  &row.strMedDesc2,  &row.strMedDesc3};
      for (int k = 0; k < 7; ++k)
        if (switches.on(2 + k)) names[size_t(k)].add(pages::cellTextKeepingLines(vsp, *kinds[k]));
    }
  }

  // The day begins on a new page when its heading and first block would not
  // fit on this one.
  setArial(vsp, 10, true);
  const double headingHeight = suppressHeading ? 0 : 2 * vsp.TextHeight(QStringLiteral("X"));
  const double pageBottom = vsp.PageHeight() - vsp.marginBottom();
  if (vsp.currentY() + headingHeight + blockHeight > pageBottom) newPage(vsp);
  const auto printHeading = [&] {
    if (suppressHeading) return;
    setArial(vsp, 10, true);
    vsp.setText(automation::oleFormat(day, QStringLiteral("dddd")) + QStringLiteral(", ") +
                automation::oleFormat(day, QStringLiteral("SHort Date")) + QStringLiteral("\n\n"));
  };
  printHeading();

  QString format = QStringLiteral("^!15mm");
  for (int c = 0; c < kBlockColumns; ++c)
    format += QStringLiteral("|^!") + automation::oleFormat(w, QStringLiteral("0")) + QStringLiteral("mm");
  for (int b = 0; b < blocks; ++b) {
    const CellGrid grid = fillGrid(rows, b, report.bgUnit());
    // A further block starts on a new page when it would run past the
    // bottom; each block measures from where it stands, so a page holds as
    // many blocks as fit.
    // A day that goes on on the next page names itself again there.
    if (b > 0 && vsp.currentY() + blockHeight > pageBottom) {
      newPage(vsp);
      printHeading();
    }
    vsp.setCurrentX(QStringLiteral("0mm"));
    setArial(vsp, 8, true);
    if (b > 0) vsp.setText(QStringLiteral("\n"));
    vsp.AddTable(format, QString(), rowText(QStringLiteral(" "), grid, kTime), kGrey, kGrey, false);
    setArial(vsp, 8, false);
    if (switches.on(1)) printBands(report, vsp, format, grid, rows, b);
    vsp.setText(QStringLiteral("\n"));
    printValueRows(vsp, switches, format, grid,
                   {{2, 4353, kBolus}, {3, 4354, kBasal}, {4, 4355, kRapid}, {5, 4356, kMixed}});
    printValueRows(vsp, switches, format, grid,
                   {{6, 4359, kMed1},
                    {7, 4360, kMed2},
                    {8, 4361, kMed3},
                    {9, 4357, kBread},
                    {10, 4358, kSport},
                    {11, 4362, kPressure}});
    Report::pumpEvents();
    if (report.CancelPreview()) break;
  }

  if (switches.runOn(2, 8)) {
    if (switches.runOn(2, 5))
      printLegend(vsp, 4363, QStringLiteral("15mm|30mm|15mm|30mm|15mm|30mm|15mm|30mm"),
                  {{4353, &names[0]}, {4354, &names[1]}, {4355, &names[2]}, {4356, &names[3]}}, printHeading);
    if (switches.runOn(6, 8))
      printLegend(vsp, 4364, QStringLiteral("15mm|30mm|15mm|30mm|15mm|30mm"),
                  {{4359, &names[4]}, {4360, &names[5]}, {4361, &names[6]}}, printHeading);
  }
  printDayInformation(report, vsp, day);
  vsp.setText(QStringLiteral("\n"));
  vsp.setCurrentY(vsp.currentY() + common::mm2twp(15));
}

void print_diary(Report& report, common::ReportParams& params) {
  printer::Printer& vsp = report.vsp();
  report.print_page_header(text(4340), params);
  const qint64 n = qint64(std::floor(params.DateUntil) - std::floor(params.datefrom));
  vsp.setCurrentY(QStringLiteral("30mm"));
  const PrintedDays printed(report.Days());
  for (qint64 i = 0; i <= n; ++i) {
    const OleDate day = std::floor(params.datefrom) + double(i);
    if (printed.holds(day)) print_diary_table(report, 0, day, false);
    Report::pumpEvents();
    // The cancel stays set: the run sees it after this section and ends.
    if (report.CancelPreview()) return;
  }
}

}  // namespace zevaro::report::daily_diary
