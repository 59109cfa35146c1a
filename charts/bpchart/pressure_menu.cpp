/*
 * Builds the pressure chart's popup menu once, with design captions, and passes each chosen action
 * on as a signal carrying the item's index. Before a popup the chart hands over a snapshot of its
 * switches, and UpdateMenus turns it into captions, check marks and visibility. popup refreshes
 * nothing itself, so UpdateMenus has to run first. The zoom-back item and its separator keep their
 * state across these updates, because showZoomBack and hideZoomBack set them apart from the
 * snapshot.
 */
#include "charts/bpchart/pressure_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "charts/framework/menu_items.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/operation.h"

namespace zevaro::charts {

namespace {

// The captions as designed and the language texts that replace them.
constexpr const char* kMainCaptions[] = {
    "&Neu...",           "&Bearbeiten", "&Löschen",  "-",
    "Vorherige Auswahl", "-",           "&Optionen", "Navigationsleiste ein/aus"};
// Text numbers by item index. 0 keeps the caption: items 3 and 5 are separators, and item 4 gets
// its text from showZoomBack.
constexpr int kMainTexts[] = {5780, 5781, 5782, 0, 0, 0, 5786, 5787};
constexpr const char* kActionCaptions[] = {"&Blutzucker", "Blut&druck / Puls", "&Insulin", "&Mahlzeiten",
                                           "&Sport",      "&Medikamente"};
constexpr int kActionTexts[] = {5705, 5770, 5707, 5708, 5709, 5710};
constexpr const char* kDetailCaptions[] = {"Blutzucker",
                                           "Blutdruck",
                                           "Normal-Insulin (Bolus)",
                                           "Verzögerungsinsulin (Basal)",
                                           "Rapid-Insulin markieren",
                                           "Mahlzeiten",
                                           "Sport",
                                           "Medikamente",
                                           "-",
                                           "Zielbereich einblenden",
                                           "Insulin von oben"};
constexpr int kDetailTexts[] = {5705, 5706, 5686, 5687, 5688, 5689, 5690, 5691, 0, 5657, 5664};
// UpdateMenus overwrites the visibility of items 0 to 7 and 10, so only the values for 8 and 9
// last.
constexpr bool kDetailVisibleAtDesign[] = {false, true,  true, true, true, true,
                                           true,  false, true, true, true};
constexpr const char* kPressureCaptions[] = {"Systolischer Druck", "Diastolischer Druck", "Puls",
                                             "Mittlerer arterieller Puls"};
constexpr int kPressureTexts[] = {5771, 5772, 5773, 5774};

// Positions in the caption tables above; reordering a table means changing these and the literal
// indexes below.
constexpr int kMainSeparatorZoom = 3;
constexpr int kMainZoomBack = 4;
constexpr int kMainSeparatorOptions = 5;
constexpr int kDetailPressure = 1;
constexpr int kDetailSeparator = 8;
constexpr int kDetailFlip = 10;
constexpr int kPressureMap = 3;
constexpr int kPressurePulse = 2;

}  // namespace

// The menu is a child of the owner widget and the submenus hang below it, so Qt's parent chain
// frees them, not this object.
PressureMenu::PressureMenu(QWidget* owner) : QObject(owner) {
  menu_ = new QMenu(owner);
  menu_->setObjectName(QStringLiteral("MNU1"));
  auto* actionMenu = new QMenu(menu_);
  actionMenu->setObjectName(QStringLiteral("mnu_Action"));
  auto* detailsMenu = new QMenu(menu_);
  detailsMenu->setObjectName(QStringLiteral("mnu_details"));
  auto* pressureMenu = new QMenu(detailsMenu);
  pressureMenu->setObjectName(QStringLiteral("mnu_pressure"));

  for (int i = 0; i < kMainItems; ++i) {
    const bool separator = i == kMainSeparatorZoom || i == kMainSeparatorOptions;
    mnu_[i] = makeMenuItem(menu_, QStringLiteral("mnu%1").arg(i), kMainCaptions[i], separator);
    // The index is captured by value because the loop variable is gone when the slot runs.
    connect(mnu_[i], &QAction::triggered, this, [this, i] {
      automation::guardedSlot(this, [&] { automation::emitToHost(this, &PressureMenu::mnuClicked, i); });
    });
  }
  mnu_[0]->setMenu(actionMenu);
  mnu_[6]->setMenu(detailsMenu);
  // Needs items 3 and 4, so it follows the loop that creates them.
  hideZoomBack();

  for (int i = 0; i < kActionItems; ++i) {
    action_[i] = makeMenuItem(actionMenu, QStringLiteral("mnu_Action%1").arg(i), kActionCaptions[i], false);
    connect(action_[i], &QAction::triggered, this, [this, i] {
      automation::guardedSlot(this,
                              [&] { automation::emitToHost(this, &PressureMenu::mnuActionClicked, i); });
    });
  }
  for (int i = 0; i < kDetailItems; ++i) {
    details_[i] = makeMenuItem(detailsMenu, QStringLiteral("mnu_details%1").arg(i), kDetailCaptions[i],
                               i == kDetailSeparator);
    details_[i]->setVisible(kDetailVisibleAtDesign[i]);
    // The pressure submenu's own item carries the check mark of ShowPressure.
    if (i != kDetailSeparator) details_[i]->setCheckable(true);
    // Qt flips a checkable action before it emits triggered, so the chart's handler reads the new
    // state from isChecked.
    connect(details_[i], &QAction::triggered, this, [this, i] {
      automation::guardedSlot(this,
                              [&] { automation::emitToHost(this, &PressureMenu::mnuDetailsClicked, i); });
    });
  }
  details_[kDetailPressure]->setMenu(pressureMenu);
  for (int i = 0; i < kPressureItems; ++i) {
    pressure_[i] =
        makeMenuItem(pressureMenu, QStringLiteral("mnu_pressure%1").arg(i), kPressureCaptions[i], false);
    pressure_[i]->setCheckable(true);
    connect(pressure_[i], &QAction::triggered, this, [this, i] {
      automation::guardedSlot(this,
                              [&] { automation::emitToHost(this, &PressureMenu::mnuPressureClicked, i); });
    });
  }
}

PressureMenu::~PressureMenu() = default;

// The order matters: permissions set the visibility first, then the current entry overrides it.
void PressureMenu::UpdateMenus(const PressureMenuState& state) {
  for (int i = 0; i < kMainItems; ++i)
    if (kMainTexts[i] != 0) setMenuCaption(mnu_[i], kMainTexts[i]);
  for (int i = 0; i < kActionItems; ++i) setMenuCaption(action_[i], kActionTexts[i]);
  for (int i = 0; i < kDetailItems; ++i)
    if (kDetailTexts[i] != 0) setMenuCaption(details_[i], kDetailTexts[i]);
  for (int i = 0; i < kPressureItems; ++i) setMenuCaption(pressure_[i], kPressureTexts[i]);

  for (int i = 0; i < 8; ++i) details_[i]->setVisible(state.customize[i]);
  // Flipping concerns either insulin: with customize[2] false and customize[3] true the item still
  // shows.
  details_[kDetailFlip]->setVisible(state.customize[2] || state.customize[3]);
  // setChecked emits toggled but not triggered, so copying the state into the menu raises no click
  // signal.
  for (int i = 0; i < kPressureItems; ++i) pressure_[i]->setChecked(state.pressure[i]);
  pressure_[kPressurePulse]->setVisible(!state.standardDay);
  pressure_[kPressureMap]->setVisible(false);
  // The separator at index 8 is not checkable, so details[8] is ignored.
  for (int i = 0; i < kDetailItems; ++i)
    if (details_[i]->isCheckable()) details_[i]->setChecked(state.details[i]);

  mnu_[1]->setVisible(state.AllowEdit);
  mnu_[0]->setVisible(state.AllowAddNew);
  // No permission governs this item; the branch below hides it when there is no current entry.
  mnu_[2]->setVisible(true);
  mnu_[kMainSeparatorOptions]->setVisible(state.AllowCustomize);
  mnu_[6]->setVisible(state.AllowCustomize);
  mnu_[7]->setVisible(state.AllowFullScreen);
  for (int i = 0; i < kActionItems; ++i) action_[i]->setVisible(state.allowAdd[i]);

  // With CurrentID 7, AllowEdit true and locked true, items 1 and 2 show, item 1 greyed, while 0,
  // 5 and 6 are hidden. With CurrentID 0, items 1 and 2 are hidden and the others follow their
  // permissions.
  if (state.CurrentID != 0) {
    mnu_[0]->setVisible(false);
    mnu_[kMainSeparatorOptions]->setVisible(false);
    mnu_[6]->setVisible(false);
    mnu_[1]->setEnabled(!state.locked);
  } else {
    mnu_[1]->setVisible(false);
    mnu_[2]->setVisible(false);
  }
}

// Returns at once; the choice arrives later through the signals.
void PressureMenu::popup(const QPoint& globalPosition) {
  menu_->popup(globalPosition);
}

void PressureMenu::showZoomBack(const QString& caption) {
  mnu_[kMainZoomBack]->setText(caption);
  mnu_[kMainSeparatorZoom]->setVisible(true);
  mnu_[kMainZoomBack]->setVisible(true);
}

// The text stays on the hidden item, where the chart's zoomBackCaption can still fall back on it.
void PressureMenu::hideZoomBack() {
  mnu_[kMainSeparatorZoom]->setVisible(false);
  mnu_[kMainZoomBack]->setVisible(false);
}

}  // namespace zevaro::charts
