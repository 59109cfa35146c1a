#pragma once

#include <QObject>
#include <QString>
#include <array>

class QAction;
class QMenu;
class QWidget;

namespace zevaro::charts {

// What the chart's context menu shows: the permissions, the display switches
// and whether a data point lies under the pointer.
struct ContextMenuState {
  bool AllowAddNew = true;
  bool AllowEdit = true;
  bool AllowDelete = true;
  bool AllowCustomize = true;
  bool AllowFullScreen = false;
  bool AllowAddBG = true;
  bool AllowAddPressure = false;
  bool AllowAddInsulin = true;
  bool AllowAddIntakes = true;
  bool AllowAddSport = true;
  bool AllowAddMedical = true;
  // The display switches in the order of the options submenu (separator 8 unused).
  std::array<bool, 13> checks{};
  qint32 CurrentID = 0;
  bool locked = false;
};

// The popup menu MNU1 of the glucose chart: the items mnu(0..7), the
// new-entry submenu mnu_Action(0..5) (item index = entry kind) and the options
// submenu mnu_Details(0..12). Its captions, checks and visibility are written
// again before every popup; the zoom-back item (mnu 4) and its separator
// (mnu 3) follow the zoom alone. The menu opens without blocking, so that its
// items can be triggered while it is shown (by the user or by a test).
class BgContextMenu : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMainItems = 8;
  static constexpr int kActionItems = 6;
  static constexpr int kDetailItems = 13;

  explicit BgContextMenu(QWidget* owner);
  ~BgContextMenu() override;

  // Loads the captions, sets the checks and shows the items the state allows.
  void UpdateMenus(const ContextMenuState& state);
  // Opens the menu at a global screen position.
  void popup(const QPoint& globalPosition);

  // Zoom back: shows the item with its caption, or hides it and its separator.
  void showZoomBack(const QString& caption);
  void hideZoomBack();

  QMenu* menu() const { return menu_; }
  QAction* mnu(int index) const { return mnu_[index]; }
  QAction* mnuAction(int index) const { return action_[index]; }
  QAction* mnuDetails(int index) const { return details_[index]; }

 signals:
  void mnuClicked(int index);
  void mnuActionClicked(int index);
  void mnuDetailsClicked(int index);

 private:
  QMenu* menu_;
  QMenu* actionMenu_;
  QMenu* detailsMenu_;
  std::array<QAction*, kMainItems> mnu_{};
  std::array<QAction*, kActionItems> action_{};
  std::array<QAction*, kDetailItems> details_{};
};

}  // namespace zevaro::charts
