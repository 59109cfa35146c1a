#include "database/diary_table.h"

#include "database/reader_fields.h"

namespace zevaro::database {

namespace diary_table {
namespace {

double numberOrZero(const JoinedRow& row, const QString& name) {
  return cellNumber(row.field(name)).value_or(0);
}

int32_t idOrZero(const JoinedRow& row, const QString& name) {
  int32_t id = 0;
  readInto(id, row.field(name));
  return id;
}

// A medication of oral-antidiabetic kind 1, 2 or 3 into its own columns.
void takeMedication(const JoinedRow& row, const QVariant& medicationId, int kind, int32_t& idField,
                    float& doseField, QString& nameField) {
  int32_t id = 0;
  if (!readInto(id, medicationId) || id == idField) return;  // an empty id never counts as different
  const QVariant dose = row.field("medicaldata.Value");
  int16_t oadType = 0;
  if (!cellPresent(dose) || !readInto(oadType, row.field("oadtype")) || oadType != kind) return;
  readInto(doseField, dose);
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
  const double basal = numberOrZero(row, "basalIE");
  const double bolus = numberOrZero(row, "bolusIE");
  const int32_t insulinId = idOrZero(row, "insulin.ID");
  QString name;
  readInto(name, row.field("insulin.desc"));
  bool rapid = false;
  readInto(rapid, row.field("rapid"));

  if (basal > 0 && bolus == 0) {
    line.lBasalID = insulinId;
    storeSingle(line.sBasal, basal);
    line.strBasalDesc = name;
  } else if (basal == 0 && bolus > 0 && !rapid) {
    line.lBolusID = insulinId;
    storeSingle(line.sBolus, bolus);
    line.strBolusDesc = name;
  } else if (bolus > 0 && basal > 0) {
    line.lMixedID = insulinId;
    storeSingle(line.sMixed, bolus + basal);
    storeNearest(line.iMixedShare, 100.0 * bolus / (bolus + basal));
    line.strMixedDesc = name;
  } else if (basal == 0 && bolus > 0 && rapid) {
    line.lRapidID = insulinId;
    storeSingle(line.sRapid, bolus);
    line.strRapidDesc = name;
  }

  const int32_t intakeId = idOrZero(row, "intakes.ID");
  const int32_t glucoseId = idOrZero(row, "glucose.ID");
  const int32_t pressureId = idOrZero(row, "pressure.ID");
  const int32_t sportId = idOrZero(row, "activities.ID");
  const QVariant medicationId = row.field("medicaldata.ID");

  if (line.lIntakeID != intakeId) {
    readInto(line.sIntake, row.field("intakes.Value"));
    line.lIntakeID = intakeId;
  }

  takeMedication(row, medicationId, 1, line.lMedID1, line.sMed1, line.strMedDesc1);
  takeMedication(row, medicationId, 2, line.lMedID2, line.sMed2, line.strMedDesc2);
  takeMedication(row, medicationId, 3, line.lMedID3, line.sMed3, line.strMedDesc3);

  if (line.lGlucoseID != glucoseId) {
    const QVariant value = row.field("glucose.Value");
    if (cellPresent(value)) {
      int16_t bloodtype = 0;
      readInto(bloodtype, row.field("bloodtype"));
      if (bloodtype != 255) readInto(line.iGlucose, value);  // sensor readings stay out of the diary
    }
    line.lGlucoseID = glucoseId;
  }

  if (line.lSportID != sportId) {
    readInto(line.iSport, row.field("activities.Value"));
    line.lSportID = sportId;
  }

  if (line.lPressureID != pressureId) {
    readInto(line.iBPSys, row.field("bpsys"));
    readInto(line.iBPDia, row.field("bpdia"));
    line.lPressureID = pressureId;
  }
}

std::vector<DiaryRow> buildLines(JoinedRows& rows, const DiaryColumns& columns) {
  std::vector<DiaryRow> lines;
  while (!rows.atEnd()) {
    // Further joined rows of the line's time add their values to it.
    if (!lines.empty()) {
      while (!rows.atEnd()) {
        OleDate time = 0;
        if (!readInto(time, rows.field("vTime")) || time != lines.back().vTime) break;
        determineInsulin(rows, lines.back());
        rows.moveNext();
      }
      if (rows.atEnd()) break;
    }
    DiaryRow line;
    line.bUsed = -1;
    determineInsulin(rows, line);
    takeLineHeading(rows, line);
    if (keepsLine(line, columns)) lines.push_back(std::move(line));
    rows.moveNext();
  }
  return lines;
}

}  // namespace diary_table

}  // namespace zevaro::database
