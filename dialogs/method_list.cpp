#include "dialogs/method_list.h"

#include <QComboBox>
#include <algorithm>
#include <utility>
#include <vector>

namespace zevaro::dialogs {

void fillMethodList(QComboBox* list, const std::function<QString(qint16)>& deviceName, int lastCode) {
  list->clear();
  std::vector<std::pair<QString, int>> entries;
  entries.emplace_back(QString(), 0);
  for (int code = 1; code <= lastCode; ++code) {
    const QString name = deviceName(static_cast<qint16>(code));
    if (!name.isEmpty()) entries.emplace_back(name, code);
  }
  // A sorted list compares names without regard to case; equal names keep
  // the order they were added in.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  for (const auto& [name, code] : entries) list->addItem(name, code);
  list->setCurrentIndex(0);
}

}  // namespace zevaro::dialogs
