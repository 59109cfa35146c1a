#include "database/diary_table.h"

#include <set>

#include "common/trace_log.h"
#include "database/insulin_groups.h"
#include "database/reader_fields.h"
#include "database/reader_session.h"
#include "database/sql_literals.h"

namespace zevaro::database {

using namespace Qt::Literals::StringLiterals;

namespace diary_table {
namespace {

int32_t idOrZero(const JoinedRow& row, const QString& name) {
  int32_t id = 0;
  readInto(id, row.field(name));
  return id;
}

// Whether the entry of a table is new to the line: the join repeats an entry
// in as many rows as the other tables have entries at that time, and each
// entry counts once. An id of 0 is no entry.
bool firstOfLine(std::set<int32_t>& seen, int32_t id) {
  return id != 0 && seen.insert(id).second;
}

// Adds an amount to a column of the line: two entries of one kind at one
// time (a meal bolus and a correction, two meals) show their sum.
void addInto(float& field, double amount) {
  storeSingle(field, double(field) + amount);
}
void addInto(int16_t& field, double amount) {
  storeNearest(field, double(field) + amount);
}

// A medication of oral-antidiabetic kind 1, 2 or 3 into its own columns.
void takeMedication(const JoinedRow& row, const QVariant& medicationId, int kind, int32_t& idField,
                    float& doseField, QString& nameField, std::set<int32_t>& seen) {
  int32_t id = 0;
  if (!readInto(id, medicationId) || seen.count(id) != 0) return;  // an empty id never counts as different
  const QVariant dose = row.field("medicaldata.Value");
  int16_t oadType = 0;
  if (!cellPresent(dose) || !readInto(oadType, row.field("oadtype")) || oadType != kind) return;
  double amount = 0;
  if (!readInto(amount, dose)) return;
  seen.insert(id);
  addInto(doseField, amount);
  QString name;
  readInto(name, row.field("medicaldata.desc"));
  nameField = name.trimmed();
  idField = id;
}

bool anyColumnOn(const DiaryColumns& c) {
  return c.glucose || c.bolus || c.basal || c.mixed || c.rapid || c.sport || c.meal || c.pressure || c.med1 ||
         c.med2 || c.med3;
}

// With at least one column switched on, a line stays only when a switched-on
// column holds a value other than 0.
bool keepsLine(const DiaryRow& line, const DiaryColumns& c) {
  if (!anyColumnOn(c)) return true;
  return (c.glucose && line.iGlucose != 0) || (c.bolus && line.sBolus != 0) ||
         (c.basal && line.sBasal != 0) || (c.mixed && line.sMixed != 0) || (c.rapid && line.sRapid != 0) ||
         (c.sport && line.iSport != 0) || (c.meal && line.sIntake != 0) ||
         (c.pressure && (line.iBPSys != 0 || line.iBPDia != 0)) || (c.med1 && line.sMed1 != 0) ||
         (c.med2 && line.sMed2 != 0) || (c.med3 && line.sMed3 != 0);
}

// The first joined row of a time gives the line its event, comment and time;
// the later tables in this order win.
void takeLineHeading(const JoinedRow& row, DiaryRow& line) {
  for (const char* column :
       {"pressure.Event", "activities.Event", "insulin.Event", "intakes.Event", "glucose.Event"})
    readInto(line.iEvent, row.field(column));
  for (const char* column :
       {"pressure.Comment", "activities.Comment", "insulin.Comment", "intakes.Comment", "glucose.Comment"}) {
    // Stored comments end in a blank; a comment of blanks does not hide another.
    QString comment;
    if (readInto(comment, row.field(column)) && !comment.trimmed().isEmpty()) line.strComment = comment;
  }
  readInto(line.vTime, row.field("vTime"));
}

}  // namespace

void determineInsulin(const JoinedRow& row, DiaryRow& line) {
  LineEntries entries;
  determineInsulin(row, line, entries);
}

void determineInsulin(const JoinedRow& row, DiaryRow& line, LineEntries& entries) {
  common::enterProcedure("diaryentry!determineInsulin");
  // The entry's units by insulin group: a pump rate stands in the basal
  // column whatever column it was stored in.
  const int32_t insulinId = idOrZero(row, "insulin.ID");
  if (insulinId == 0 || firstOfLine(entries.insulin, insulinId)) {
    const InsulinUnits units = insulinUnits(row.field("bolusIE"), row.field("basalIE"),
                                            row.field("insulin.Event"), row.field("rapid"));
    const double basal = units.basal;
    const double bolus = units.bolus + units.rapid;
    QString name;
    readInto(name, row.field("insulin.desc"));

    if (basal > 0 && bolus == 0) {
      line.lBasalID = insulinId;
      addInto(line.sBasal, basal);
      line.strBasalDesc = name;
    } else if (basal == 0 && units.bolus > 0) {
      line.lBolusID = insulinId;
      addInto(line.sBolus, bolus);
      line.strBolusDesc = name;
    } else if (bolus > 0 && basal > 0) {
      line.lMixedID = insulinId;
      addInto(line.sMixed, bolus + basal);
      entries.mixedBolus += bolus;
      entries.mixedTotal += bolus + basal;
      storeNearest(line.iMixedShare, 100.0 * entries.mixedBolus / entries.mixedTotal);
      line.strMixedDesc = name;
    } else if (basal == 0 && units.rapid > 0) {
      line.lRapidID = insulinId;
      addInto(line.sRapid, bolus);
      line.strRapidDesc = name;
    }
  }

  const int32_t intakeId = idOrZero(row, "intakes.ID");
  const int32_t glucoseId = idOrZero(row, "glucose.ID");
  const int32_t pressureId = idOrZero(row, "pressure.ID");
  const int32_t sportId = idOrZero(row, "activities.ID");
  const QVariant medicationId = row.field("medicaldata.ID");

  if (firstOfLine(entries.intakes, intakeId)) {
    double value = 0;
    if (readInto(value, row.field("intakes.Value"))) addInto(line.sIntake, value);
    line.lIntakeID = intakeId;
  }

  takeMedication(row, medicationId, 1, line.lMedID1, line.sMed1, line.strMedDesc1, entries.medication);
  takeMedication(row, medicationId, 2, line.lMedID2, line.sMed2, line.strMedDesc2, entries.medication);
  takeMedication(row, medicationId, 3, line.lMedID3, line.sMed3, line.strMedDesc3, entries.medication);

  // Readings are no amounts: of two at one time the line shows the last.
  if (line.lGlucoseID != glucoseId) {
    const QVariant value = row.field("glucose.Value");
    if (cellPresent(value)) {
      int16_t bloodtype = 0;
      readInto(bloodtype, row.field("bloodtype"));
      if (bloodtype != 255) readInto(line.iGlucose, value);  // sensor readings stay out of the diary
    }
    line.lGlucoseID = glucoseId;
  }

  if (firstOfLine(entries.sport, sportId)) {
    double minutes = 0;
    if (readInto(minutes, row.field("activities.Value"))) addInto(line.iSport, minutes);
    line.lSportID = sportId;
  }

  if (line.lPressureID != pressureId) {
    readInto(line.iBPSys, row.field("bpsys"));
    readInto(line.iBPDia, row.field("bpdia"));
    line.lPressureID = pressureId;
  }
}

namespace {

// Adds the pump doses of the line's time, from `next` on, to the line; `next`
// ends after them.
void takePumpDoses(const std::vector<PumpDose>& pump, size_t& next, DiaryRow& line) {
  for (; next < pump.size() && pump[next].time == line.vTime; ++next) {
    const PumpDose& dose = pump[next];
    if (dose.basal > 0) {
      addInto(line.sBasal, dose.basal);
      if (!dose.name.isEmpty()) line.strBasalDesc = dose.name;
    }
    if (dose.bolus > 0) {
      addInto(line.sBolus, dose.bolus);
      if (!dose.name.isEmpty()) line.strBolusDesc = dose.name;
    }
  }
}

}  // namespace

std::vector<DiaryRow> buildLines(JoinedRows& rows, const DiaryColumns& columns,
                                 const std::vector<PumpDose>& pump) {
  std::vector<DiaryRow> lines;
  LineEntries entries;  // of the last line kept
  size_t nextDose = 0;  // the first pump dose not in a line yet
  // The pump doses before `time` (all that are left without one), each time
  // a line of its own.
  const auto pumpLinesBefore = [&](std::optional<OleDate> time) {
    while (nextDose < pump.size() && (!time || pump[nextDose].time < *time)) {
      DiaryRow line;
      line.bUsed = -1;
      line.vTime = pump[nextDose].time;
      takePumpDoses(pump, nextDose, line);
      if (keepsLine(line, columns)) {
        lines.push_back(std::move(line));
        entries = LineEntries{};
      }
    }
  };
  while (!rows.atEnd()) {
    // Further joined rows of the line's time add their values to it.
    if (!lines.empty()) {
      while (!rows.atEnd()) {
        OleDate time = 0;
        if (!readInto(time, rows.field("vTime")) || time != lines.back().vTime) break;
        determineInsulin(rows, lines.back(), entries);
        rows.moveNext();
      }
      if (rows.atEnd()) break;
    }
    OleDate time = 0;
    if (readInto(time, rows.field("vTime"))) pumpLinesBefore(time);
    DiaryRow line;
    line.bUsed = -1;
    LineEntries lineEntries;
    determineInsulin(rows, line, lineEntries);
    takeLineHeading(rows, line);
    takePumpDoses(pump, nextDose, line);
    if (keepsLine(line, columns)) {
      lines.push_back(std::move(line));
      entries = std::move(lineEntries);
    }
    rows.moveNext();
  }
  pumpLinesBefore(std::nullopt);
  return lines;
}

QString pumpDosesSql(const QString& day) {
  return u"SELECT vtime, amount, type, desc FROM insulinpump WHERE ("_s + insulin_sql::kPumpBolus + u" + "_s +
         insulin_sql::kPumpBasal + u")>0 AND vdate="_s + day + u" ORDER BY vtime"_s;
}

QString timesOfDaySql(const QString& day) {
  return "select vDate,vTime from activities WHERE vdate=" + day +
         " UNION select vDate, vTime from insulin WHERE vdate=" + day +
         "  UNION select vDate, vTime from intakes WHERE vdate=" + day +
         "  UNION select vDate, vTime from glucose WHERE vdate=" + day +
         "  UNION select vDate, vTime from pressure  WHERE vdate=" + day +
         "  UNION select vDate, vTime from medicaldata WHERE vdate=" + day + " ;";
}

QString inlineTimesSource(const QString& day) {
  QString times = timesOfDaySql(day);
  times.chop(2);  // the closing " ;"
  return "(" + times + ") AS union_vDate_vTime";
}

QString joinedRowsSql(const QString& day, const QString& timesSource) {
  // The lines are built in ascending time and the merge needs the rows of
  // one time together, hence the ordering by the time of day.
  return "SELECT union_vDate_vTime.vDate, union_vDate_vTime.vTime, activities.ID, activities.value, "
         "glucose.ID, "
         "glucose.Value, glucose.bloodtype,insulin.ID, intakes.ID, intakes.Value, intakes.Comment, "
         "insulin.BolusIE, "
         "insulin.BasalIE, pressure.ID, pressure.BPDIA, pressure.BPSYS, glucose.Comment, activities.Comment, "
         "insulin.Rapid, insulin.Comment, intakes.Method, glucose.Event, activities.Event, pressure.Event, "
         "pressure.Comment, insulin.Event, intakes.Event, insulin.desc, medicaldata.ID, medicaldata.desc, "
         "medicaldata.value, medicaldata.OadType"
         " FROM (((((" +
         timesSource +
         " LEFT JOIN activities ON (union_vDate_vTime.vTime = activities.vTime) AND (union_vDate_vTime.vDate "
         "= "
         "activities.vDate)) LEFT JOIN glucose ON (union_vDate_vTime.vDate = glucose.vDate) AND "
         "(union_vDate_vTime.vTime = glucose.vTime)) LEFT JOIN insulin ON (union_vDate_vTime.vDate = "
         "insulin.vDate) "
         "AND (union_vDate_vTime.vTime = insulin.vTime)) LEFT JOIN intakes ON (union_vDate_vTime.vDate = "
         "intakes.vDate) AND (union_vDate_vTime.vTime = intakes.vTime)) LEFT JOIN pressure ON "
         "(union_vDate_vTime.vDate = pressure.vDate) AND (union_vDate_vTime.vTime = pressure.vTime)) LEFT "
         "JOIN "
         "medicaldata ON (union_vDate_vTime.vDate = medicaldata.vDate) AND (union_vDate_vTime.vTime = "
         "medicaldata.vTime)" +
         " WHERE (((union_vDate_vTime.vDate)=" + day + ")) ORDER BY union_vDate_vTime.vTime";
}

}  // namespace diary_table

namespace {

// The rows of the diary query as the merge walks them.
class QueryRows : public diary_table::JoinedRows {
 public:
  explicit QueryRows(ReaderQuery& query) : query_(query) {}
  QVariant field(const QString& name) const override { return query_.field(name); }
  bool atEnd() const override { return query_.atEnd(); }
  void moveNext() override { query_.moveNext(); }

 private:
  ReaderQuery& query_;
};

// A day without entries in the diary's tables.
class EmptyRows : public diary_table::JoinedRows {
 public:
  QVariant field(const QString&) const override { return {}; }
  bool atEnd() const override { return true; }
  void moveNext() override {}
};

constexpr const char* kTimesOfDayQuery = "union_vDate_vTime";

int16_t lastLineIndex(const std::vector<DiaryRow>& rows) {
  return static_cast<int16_t>(std::min<long>(static_cast<long>(rows.size()) - 1, 32767));
}

// The pump log's doses of the day; nothing when the log cannot be read.
std::optional<std::vector<diary_table::PumpDose>> readPumpDoses(ReaderSession& session, const QString& day) {
  ReaderQuery query = session.open(diary_table::pumpDosesSql(day));
  if (!query.isOpen()) return std::nullopt;
  std::vector<diary_table::PumpDose> doses;
  if (!query.moveFirst()) return query.failed() ? std::nullopt : std::optional(doses);
  for (; !query.atEnd(); query.moveNext()) {
    diary_table::PumpDose dose;
    if (!readInto(dose.time, query.field("vtime"))) continue;
    const InsulinUnits units = pumpUnits(query.field("amount"), query.field("type"));
    dose.bolus = units.bolus;
    dose.basal = units.basal;
    readInto(dose.name, query.field("desc"));
    doses.push_back(std::move(dose));
  }
  if (query.failed()) return std::nullopt;
  return doses;
}

std::vector<DiaryRow> readLines(ReaderSession& session, const QString& sql, const QString& day,
                                const DiaryColumns& columns) {
  // The doses of the pump log stand in the lines: a day of pump doses alone
  // is no day without insulin.
  const auto pump = readPumpDoses(session, day);
  if (!pump) return {};
  ReaderQuery query = session.open(sql);
  if (!query.isOpen()) return {};
  // A query without rows has no first row; the rows are walked only once.
  if (!query.moveFirst() || query.atEnd()) {
    if (query.failed()) return {};
    EmptyRows none;
    return diary_table::buildLines(none, columns, *pump);
  }
  QueryRows rows(query);
  std::vector<DiaryRow> lines = diary_table::buildLines(rows, columns, *pump);
  // The lines before a damaged page are no diary of the day; the session
  // leaves the error in the error state.
  if (query.failed()) return {};
  return lines;
}

}  // namespace

int16_t GetBGDiary(const QString& DatabaseName, OleDate day, std::vector<DiaryRow>& rows,
                   const DiaryColumns& columns) {
  common::enterProcedure("diaryentry!GetBGDiary");
  rows.clear();
  const QString dayLiteral = SQL_FormatDate(day);
  const QString times = diary_table::timesOfDaySql(dayLiteral);
  {
    // The times of the day are kept as a stored query in the patient file.
    ReaderSession session(DatabaseName, false);
    if (session.isOpen() && session.replaceStoredQuery(kTimesOfDayQuery, times)) {
      rows =
          readLines(session, diary_table::joinedRowsSql(dayLiteral, kTimesOfDayQuery), dayLiteral, columns);
      return lastLineIndex(rows);
    }
  }
  // A file that cannot be written still gives its diary, with the times inline.
  ReaderSession session(DatabaseName, true);
  rows =
      readLines(session, diary_table::joinedRowsSql(dayLiteral, diary_table::inlineTimesSource(dayLiteral)),
                dayLiteral, columns);
  return lastLineIndex(rows);
}

}  // namespace zevaro::database
