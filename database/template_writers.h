#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "common/row_records.h"

// The template writers: a therapy grid that edits a day template stores its
// rows through the writer of its kind as rows of that template. Every row of
// a call is written in one transaction (inside a ReplaceTransaction together
// with the grid's deletion of the template's old rows); when a row cannot be
// stored none is, the writer warns and returns 0. The list ends with the
// blank row the grid appends, which is never written.
namespace zevaro::database {

std::int16_t db_WriteInsulinTemplate(const QString& DatabaseName, std::int16_t patid, std::int32_t templateid,
                                     std::vector<common::InsulinRow>& rows, QObject* status);
std::int16_t db_WriteMedicalDataTemplate(const QString& DatabaseName, std::int16_t patid,
                                         std::int32_t templateid, std::vector<common::MedicationRow>& rows,
                                         QObject* status);
std::int16_t db_WriteActivitiesTemplate(const QString& DatabaseName, std::int16_t patid,
                                        std::int32_t templateid, std::vector<common::ActivityRow>& rows,
                                        QObject* status);
// The meals with their nutrient rows; `patid` is not used.
std::int16_t db_WriteIntakesTemplate(const QString& DatabaseName, std::int16_t patid, std::int32_t templateid,
                                     std::vector<common::IntakeRow>& rows, QObject* status);

}  // namespace zevaro::database
