#pragma once

#include <QObject>
#include <QString>
#include <array>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace zevaro::charts {

// What the pressure chart's popup menu shows: the permissions, the display
// switches, the chart type and the entry under the pointer.
struct PressureMenuState {
  bool AllowAddNew = false;
  bool AllowEdit = false;
  bool AllowCustomize = false;
  bool AllowFullScreen = false;
  // New-entry kinds 0 to 5: glucose, pressure, insulin, meal, sport, medication.
  std::array<bool, 6> allowAdd{};
  // Options shown (items 0 to 7 of the options submenu) and FlipInsulin's item.
  std::array<bool, 8> customize{};
  // Check marks of the options submenu (index as the items; 1 is ShowPressure)
  // and of the pressure submenu (systolic, diastolic, pulse, MAP).
  std::array<bool, 11> details{};
  std::array<bool, 4> pressure{};
  bool standardDay = false;
  qint32 CurrentID = 0;
  bool locked = false;
};

// The popup menu MNU1 of the pressure chart: the items mnu(0..7), the
// new-entry submenu mnu_Action(0..5) (item index = entry kind), the options
// submenu mnu_details(0..10) and, under its item 1, the pressure submenu
// mnu_pressure(0..3). Captions, checks and visibility are written again
// before every popup; the zoom-back item (mnu 4) and its separator (mnu 3)
// follow the zoom history alone. The menu opens without blocking.
class PressureMenu : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMainItems = 8;
  static constexpr int kActionItems = 6;
  static constexpr int kDetailItems = 11;
  static constexpr int kPressureItems = 4;

  explicit PressureMenu(QWidget* owner);
  ~PressureMenu() override;

  void UpdateMenus(const PressureMenuState& state);
  void popup(const QPoint& globalPosition);
  void showZoomBack(const QString& caption);
  void hideZoomBack();

  QMenu* menu() const { return menu_; }
  QAction* mnu(int index) const { return mnu_[index]; }
  QAction* mnuAction(int index) const { return action_[index]; }
  QAction* mnuDetails(int index) const { return details_[index]; }
  QAction* mnuPressure(int index) const { return pressure_[index]; }

 signals:
  void mnuClicked(int index);
  void mnuActionClicked(int index);
  void mnuDetailsClicked(int index);
  void mnuPressureClicked(int index);

 private:
  QMenu* menu_;
  std::array<QAction*, kMainItems> mnu_{};
  std::array<QAction*, kActionItems> action_{};
  std::array<QAction*, kDetailItems> details_{};
  std::array<QAction*, kPressureItems> pressure_{};
};

}  // namespace zevaro::charts
