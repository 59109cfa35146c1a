#pragma once

#include <QString>
#include <functional>

class QComboBox;

namespace zevaro::dialogs {

// Fills a device list: an empty entry (item data 0: typed by hand), then every
// method code from 1 to lastCode whose device name is not empty, with the code
// as item data, sorted by name (the empty entry first), and selects the empty
// entry.
void fillMethodList(QComboBox* list, const std::function<QString(qint16)>& deviceName, int lastCode);

}  // namespace zevaro::dialogs
