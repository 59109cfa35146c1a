/*
 * Turns clicks on a chart's popup menu and options submenu into calls of the functions the chart
 * passes in. Both handlers run inside runOperation for the owner and keep no state of their own.
 */
#include "charts/framework/menu_items.h"

#include "platform/automation/operation.h"

namespace zevaro::charts {

void menuItemClicked(QObject* owner, int index, const std::function<void()>& checkCurrentEntry,
                     const MenuCommands& commands) {
  automation::runOperation(owner, [&] {
    // Must come before the command, which acts on whatever entry is current by then. Zooming back
    // and full screen need no entry.
    if (index == 1 || index == 2) checkCurrentEntry();
    switch (index) {
      case 1:
        commands.edit();
        break;
      case 2:
        commands.remove();
        break;
      case 4:
        commands.zoomBack();
        break;
      case 7:
        commands.fullScreen();
        break;
      default:
        break;
    }
  });
}

void detailItemClicked(QObject* owner, std::span<const DetailItem> items, int index,
                       const std::function<bool(int)>& checked,
                       const std::function<void(const char*, bool)>& setSwitch,
                       const std::function<void()>& redraw, const std::function<void()>& parametersChanged) {
  automation::runOperation(owner, [&] {
    if (index >= 0 && std::size_t(index) < items.size()) {
      const DetailItem& item = items[std::size_t(index)];
      // Set before the redraw, so that the new picture is drawn with the new switch.
      if (item.property != nullptr) setSwitch(item.property, checked(index));
      if (item.redraw) redraw();
    }
    // Reached for an index outside the items too.
    parametersChanged();
  });
}

}  // namespace zevaro::charts
