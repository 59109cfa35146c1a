// The laboratory page: the results of the entry's period, newest examination
// first, one row per measured parameter with its unit, range, value and mark.
// The parameter definitions come from the common database when the report
// names one that holds them, else from the patient file's own definitions.
#include <cmath>
#include <limits>
#include <vector>

#include "common/language_text.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/sql_diary.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/jet/jet_errors.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"
#include "report/table_pages/list_pages.h"
#include "report/table_pages/record_sections.h"

namespace zevaro::report::record_sections {

namespace {

using list_pages::rowsLeft;

using pages::setArial;
const QString kFormat = QStringLiteral("<20mm|<55mm|<15mm|<45mm|>20mm|>15mm;");
constexpr quint32 kHeadingShade = 0xE0E0E0;

// Every definition of a table, in the table's order, each looked up by its
// field name; empty when the database or the table does not open.
std::vector<PageDefinition> readDefinitions(const QString& path, const QString& table,
                                            const QString& tableSwitch) {
  std::vector<PageDefinition> definitions;
  if (path.isEmpty()) return definitions;
  database::OwnConnection connection(path);
  database::DatabaseSlot& db = connection.database();
  database::RecordsetSlot& rs = connection.recordset();
  connection.open(QStringLiteral("SELECT * FROM ") + table);
  while (rowsLeft(rs)) {
    PageDefinition entry;
    const QVariant field = rs->Fields("field");
    entry.definition.field = field.isNull() ? QString() : field.toString();
    definitions.push_back(entry);
    if (!rs->MoveNext()) break;
  }
  automation::errorState().clear();
  for (PageDefinition& entry : definitions) {
    if (db) entry = lookUpDefinition(db, entry.definition.field, tableSwitch);
    automation::errorState().clear();
  }
  return definitions;
}

// The value of a field as a number; none for a missing column, Null, -1 or a
// text that is not a number.
std::optional<double> measured(const database::RecordsetSlot& rs, const QString& field) {
  if (field.isEmpty() || rs->FieldIndex(field) < 0) return std::nullopt;
  const QVariant value = rs->Fields(field);
  if (value.isNull() || !value.isValid()) return std::nullopt;
  const auto number = automation::cDbl(value);
  if (!number || number.value() == -1) return std::nullopt;
  return number.value();
}

QString limitText(float limit, const database::LabDefinition& d, const QString& format) {
  if (limit == -1) return QStringLiteral("     ");
  if (d.displayunit == 0 && d.unit != 0) return common::mgr(double(limit));
  if (d.displayunit == 1 && d.unit != 1) return common::mmol(double(limit));
  return automation::oleFormat(limit, format);
}

QString valueText(double value, const database::LabDefinition& d, const QString& format) {
  double shown = value;
  if (d.displayunit == 0 && d.unit != 0)
    shown = automation::cDbl(common::mgr(value)).valueOr(value);
  else if (d.displayunit == 1 && d.unit != 1)
    shown = automation::cDbl(common::mmol(value)).valueOr(value);
  QString text = automation::oleFormat(shown, format);
  if (text.endsWith(QStringLiteral(",0"))) text.chop(2);
  return text;
}

}  // namespace

PageDefinition lookUpDefinition(database::DatabaseSlot& database, const QString& field,
                                const QString& tableSwitch) {
  PageDefinition entry;
  database::LabDefinition& d = entry.definition;
  d.field = field;
  // Marked unread before the look-up: a definition the look-up does not find
  // keeps these marks and is known as not found.
  constexpr float kUnread = std::numeric_limits<float>::quiet_NaN();
  d.unit = d.displayunit = -1;
  d.rangefrom = d.rangeuntil = kUnread;
  database::db_GetLabDefinition(database, field, d, 0, 0, tableSwitch, QString());
  entry.found = !(d.unit == -1 && d.displayunit == -1 && std::isnan(d.rangefrom) && std::isnan(d.rangeuntil));
  if (!entry.found) {
    d.unit = d.displayunit = 0;
    d.rangefrom = d.rangeuntil = 0;
  }
  return entry;
}

QString labCells(const PageDefinition& entry, double value, int fieldType, const QString& method,
                 const QString& separators) {
  const database::LabDefinition& d = entry.definition;
  // Single, double or an unreadable type: one decimal; whole numbers none.
  const QString format =
      (fieldType == 6 || fieldType == 7 || fieldType == 0) ? QStringLiteral("##0.0") : QStringLiteral("##0");
  const QString unitText = entry.found ? common::GetUnit(d.displayunit) : QString();
  const QString mark = entry.found ? lab_mark(value, d) : QString();
  // A definition that is not found has no range to show.
  const QString range = entry.found ? limitText(d.rangefrom, d, format) + QStringLiteral(" - ") +
                                          limitText(d.rangeuntil, d, format)
                                    : QString();
  return u'|' + cellText(d.LongDesc, separators) + method + u'|' + unitText + u'|' + range + u'|' +
         valueText(value, d, format) + u'|' + mark;
}

QString lab_mark(const QVariant& value, const database::LabDefinition& definition) {
  if (value.isNull() || !value.isValid()) return QString();
  const auto number = automation::cDbl(value);
  if (!number || number.value() == 0) return QString();
  QString mark;
  if (definition.rangefrom != -1 && number.value() < definition.rangefrom) mark = QStringLiteral(" <");
  if (definition.rangeuntil != -1 && number.value() > definition.rangeuntil) mark = QStringLiteral(" >");
  return mark;
}

void print_labs(Report& report, common::ReportParams& params) {
  printer::Printer& vsp = report.vsp();
  report.print_page_header(common::loadres(3092).value_or(QString()), params);
  std::vector<PageDefinition> definitions =
      readDefinitions(report.CommonDatabaseName(), QStringLiteral("Labordefinitionen"), QString());
  if (definitions.empty())
    definitions =
        readDefinitions(report.patientFile().path, QStringLiteral("labdefs"), QStringLiteral("labdefs"));
  if (definitions.empty()) {
    // Without definitions no value can be named, ranged or marked: no table.
    report.setstatus(
        common::loadres(5899).value_or(QStringLiteral("Keine Definitionen der Laborwerte gefunden.")));
    vsp.setTableBorder(1);
    setArial(vsp, 8, false);
    return;
  }

  vsp.setText(QStringLiteral("\r\n\r\n\r\n"));
  vsp.setTableBorder(0);
  setArial(vsp, 8, true);
  if (const auto headings = common::loadres(3093)) vsp.AddTable(kFormat, *headings, QString(), kHeadingShade);
  setArial(vsp, 8, false);

  // A connection of the page's own: the host may redraw its charts in the
  // events that each value lets run.
  database::OwnConnection connection(report.patientFile().path);
  database::RecordsetSlot& rs = connection.recordset();
  connection.open(database::SQL_Labor(0, params.datefrom, params.DateUntil));
  const QString labelText = common::loadres(4764).value_or(QString());
  const QString byHand = common::loadres(4782).value_or(QString());
  const QString imported = common::loadres(4783).value_or(QString());
  while (rowsLeft(rs)) {
    const QString separators = vsp.TableSep();
    vsp.setTableBorder(0);
    const QVariant name = rs->Fields("labor_desc");
    if (!name.isNull() && !name.toString().isEmpty()) {
      vsp.setFontBold(true);
      // The examination's name stands with its first value.
      vsp.HoldTableAsHeading();
      vsp.AddTable(kFormat, labelText + QStringLiteral(":|") + cellText(name.toString(), separators),
                   QStringLiteral("\r\n"));
      vsp.setFontBold(false);
    }
    const bool enteredByHand = automation::cInt(rs->Fields("method")).valueOr(0) == 0;
    const QString method = QStringLiteral("   (") + (enteredByHand ? byHand : imported) + u')';
    QString line = automation::oleFormat(rs->Fields("vdate"), QStringLiteral("Short date"));
    for (const PageDefinition& entry : definitions) {
      const auto value = measured(rs, entry.definition.field);
      if (!value) continue;
      line += labCells(entry, *value, rs->FieldType(entry.definition.field), method, separators);
      vsp.AddTable(kFormat, QString(), line);
      line.clear();
    }
    vsp.setTableBorder(1);
    vsp.AddTable(kFormat, QString(), QStringLiteral("\r\n"));
    if (!rs->MoveNext()) break;
  }
}

}  // namespace zevaro::report::record_sections
