#include "grids/med_data_entry.h"

#include "common/event_codes.h"
#include "common/units.h"
#include "database/patient_reads.h"
#include "database/record_writers.h"
#include "database/sql_diary.h"
#include "database/sql_templates.h"
#include "grids/measurement_grid_support.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"

namespace zevaro::grids {

ZEVARO_REGISTER_CONTROL(MedDataEntry, "MedDataEntry");

namespace {

using automation::cDate;
using automation::cInt;
using automation::cSng;
using automation::cStr;
using automation::oleFormat;
using common::MedicationRow;

constexpr MeasurementGrid::Layout kLayout{
    5, MedDataEntry::kMarker, MedDataEntry::kEvent, MedDataEntry::kComment, -1, -1, 6, false};

}  // namespace

MedDataEntry::MedDataEntry(QWidget* parent)
    : TherapyGrid(kLayout, "grid", parent, database::db_SaveMedicationRows) {
  // The medication grid has no lock of imported rows.
  lockImported_ = false;
  cbMeds_ = new QComboBox(this);
  cbMeds_->setObjectName(QStringLiteral("cbMeds"));
  cbMeds_->hide();
}

// --- load

QString MedDataEntry::loadQuery() const {
  if (templateId_ != 0) return database::SQL_medicaldata_Template(0, templateId_);
  return database::SQL_medicaldata(0, datefrom_, dateUntil_, timeFrom_, timeUntil_, QString(),
                                   QStringLiteral("0"));
}

void MedDataEntry::fillRow(MedicationRow& row, const RowFields& f) const {
  row.id = f.lng("id");
  row.vdate = f.date("vdate");
  row.vtime = f.date("vtime");
  row.value = f.single("value");
  row.desc = f.storedText("desc");
  row.event = f.integer("Event");
  row.comment = f.storedText("Comment");
  row.oadtype = f.integer("oadtype");
  row.method = f.integer("method");
  row.extdata = f.text("extdata");
  row.flag = f.lng("flag");
  row.importid = f.lng("importid");
}

void MedDataEntry::refillKindLists() {
  cbMeds_->clear();
  QString path = databasePath();
  QString first;
  QString second;
  QString third;
  database::db_GetDefaultOAD(path, first, second, third);
  cbMeds_->addItem(first, 1);
  cbMeds_->addItem(second, 2);
  cbMeds_->addItem(third, 3);
}

// --- cells

QVariant MedDataEntry::GetCellText(const QVariant& bookmark, int column) const {
  const MedicationRow* row = store_.at(bookmark);
  if (row == nullptr) return {};
  switch (column) {
    case kDate:
      return oleFormat(row->vdate, QStringLiteral("Short Date"));
    case kTime:
      return oleFormat(row->vtime, QStringLiteral("Short Time"));
    case kAmount:
      return oleFormat(double(row->value), QStringLiteral("0.0"));
    case kMarker:
      return QString();
    case kName:
      return row->desc;
    case kEvent:
      return common::GetEvent(row->event);
    case kComment:
      return row->comment;
    default:
      return {};
  }
}

bool MedDataEntry::SetCellValue(const QVariant& bookmark, int column, const QVariant& value) {
  MedicationRow* row = store_.at(bookmark);
  if (row == nullptr) return false;
  switch (column) {
    case kDate:
      row->vdate = cDate(value).orThrow();
      break;
    case kTime:
      row->vtime = cDate(value).orThrow();
      break;
    case kAmount:
      row->value = cSng(common::replacedecimal(value)).orThrow();
      break;
    case kName: {
      row->desc = cStr(value).orThrow();
      row->oadtype = 0;
      const int found = cbMeds_->findText(row->desc, Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (found >= 0) row->oadtype = cInt(cbMeds_->itemData(found)).orThrow();
      break;
    }
    case kEvent:
      row->event = selectedEventCode(cbEvents_);
      break;
    case kComment:
      row->comment = cStr(value).orThrow();
      break;
    default:
      break;
  }
  return true;
}

QString MedDataEntry::deleteDescription(std::int32_t row) const {
  const MedicationRow& entry = store_.rows[static_cast<size_t>(row)];
  return rowWhen(entry.vdate, entry.vtime, QStringLiteral(" Uhr")) + QStringLiteral("\r\n") + entry.desc +
         QStringLiteral(" Menge:") + oleFormat(double(entry.value), QStringLiteral("0.0"));
}

// --- columns

std::vector<ColumnSpec> MedDataEntry::columnSpecs() const {
  // caption, fixed caption, width, centred, style per cell, grey, list button,
  // no cell cursor
  return {
      // Wide enough for a date with its four-digit year.
      {1025, {}, 1300, true, false, false, false, false}, {1014, {}, 800, true, false, false, false, false},
      {3512, {}, 1000, true, false, false, false, false}, {0, QString(), 0, true, true, true, false, true},
      {1036, {}, 2000, false, false, false, true, false}, {1027, {}, 2000, false, false, false, true, false},
      {1028, {}, 100, false, false, false, true, false},
  };
}

bool MedDataEntry::columnShown(int column) const {
  switch (column) {
    case kDate:
      return dateColumnShown();
    case kTime:
      return showTime_;
    case kAmount:
      return showMed_;
    case kName:
      return showDesc_;
    case kEvent:
      return showEvent_;
    case kComment:
      return showComment_;
    default:
      return false;
  }
}

int MedDataEntry::switchColumn(const char* name) const {
  return columnOfSwitch(
      {
          {"ShowDate", kDate},
          {"ShowTime", kTime},
          {"ShowMed", kAmount},
          {"ShowDesc", kName},
          {"ShowEvent", kEvent},
          {"ShowComment", kComment},
      },
      name);
}

void MedDataEntry::setShowMed(bool value) {
  keep(showMed_, value, "ShowMed");
  showColumn(kAmount, value);
}

}  // namespace zevaro::grids
