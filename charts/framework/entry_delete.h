#pragma once

#include <QString>
#include <QtGlobal>

namespace zevaro::charts {

// Deletes the one diary entry a chart's context menu names. With `confirm` a
// beep and the Yes/No question (language text 687) come first. Returns false
// when the user said No (nothing was deleted); otherwise true, with `failure`
// holding the reason when the entry could not be deleted. Record id 0 would
// stand for every entry of a period and is never deleted.
bool deleteChartEntry(const QString& databaseName, qint16 kind, qint32 id, bool confirm, QString& failure);

}  // namespace zevaro::charts
