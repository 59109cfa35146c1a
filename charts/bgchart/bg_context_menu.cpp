/*
 * Builds the chart's popup menu with its two submenus and turns each triggered item into a signal
 * that carries the item's index. The constructor creates the actions once; after that UpdateMenus
 * rewrites them from a ContextMenuState, and popup shows the result. The tables below are indexed
 * by item number, so an entry's position is what ties together a caption, a check and a signal
 * argument. The zoom-back item and its separator are shown and hidden by showZoomBack and
 * hideZoomBack, and UpdateMenus leaves their visibility as it is.
 */
#include "charts/bgchart/bg_context_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "charts/framework/menu_items.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/operation.h"

namespace zevaro::charts {

namespace {

// The captions as designed; the language texts replace them at every popup.
constexpr const char* kMainCaptions[] = {
    "&Neu...",           "&Bearbeiten", "&Löschen",  "-",
    "Vorherige Auswahl", "-",           "&Optionen", "Navigationsleiste ein/aus"};
constexpr const char* kActionCaptions[] = {"&Blutzucker", "Blut&druck", "&Insulin",
                                           "&Mahlzeiten", "&Sport",     "&Medikamente"};
// One index means the same item here, in kDetailCheckedAtDesign, in kDetailTexts and in
// ContextMenuState::checks. An entry added or moved in one has to be added or moved in all, with
// kDetailItems and kDetailSeparator adjusted to match.
constexpr const char* kDetailCaptions[] = {"Blutzucker",
                                           "Blutzucker (kontinuierlich)",
                                           "Normal-Insulin (Bolus)",
                                           "Verzögerungsinsulin (Basal)",
                                           "Rapid-Insulin markieren",
                                           "Mahlzeiten",
                                           "Sport",
                                           "Medikamente",
                                           "-",
                                           "Zielbereich einblenden",
                                           "Hypo-Linie",
                                           "Hyper-Linie",
                                           "Insulinrichtung von oben"};
constexpr bool kDetailCheckedAtDesign[] = {true, false, true, true,  true,  true, true,
                                           true, false, true, false, false, false};
// These numbers form no single run, so they need a table where the other two menus add the index
// to a base: item 9 loads 5657, but item 10 loads 5655.
constexpr int kDetailTexts[] = {5685, 5740, 5686, 5687, 5688, 5689, 5690, 5691, 5692, 5657, 5655, 5656, 5664};

constexpr int kMainSeparatorZoom = 3;
constexpr int kMainZoomBack = 4;
constexpr int kMainSeparatorOptions = 5;
constexpr int kDetailSeparator = 8;

}  // namespace

BgContextMenu::BgContextMenu(QWidget* owner) : QObject(owner) {
  // The owner widget is the parent of menu_, and menu_ is the parent of both submenus. Qt
  // therefore deletes them along with the owner, and the destructor has nothing to free.
  menu_ = new QMenu(owner);
  menu_->setObjectName(QStringLiteral("MNU1"));
  actionMenu_ = new QMenu(menu_);
  actionMenu_->setObjectName(QStringLiteral("mnu_Action"));
  detailsMenu_ = new QMenu(menu_);
  detailsMenu_->setObjectName(QStringLiteral("mnu_Details"));

  for (int i = 0; i < kMainItems; ++i) {
    const bool separator = i == kMainSeparatorZoom || i == kMainSeparatorOptions;
    mnu_[i] = makeMenuItem(menu_, QStringLiteral("mnu%1").arg(i), kMainCaptions[i], separator);
    // The index is copied into the handler, because the loop variable is gone by the time an item
    // is triggered.
    connect(mnu_[i], &QAction::triggered, this, [this, i] {
      automation::guardedSlot(this, [&] { automation::emitToHost(this, &BgContextMenu::mnuClicked, i); });
    });
  }
  mnu_[0]->setMenu(actionMenu_);
  mnu_[6]->setMenu(detailsMenu_);
  mnu_[kMainSeparatorZoom]->setVisible(false);
  mnu_[kMainZoomBack]->setVisible(false);

  for (int i = 0; i < kActionItems; ++i) {
    action_[i] = makeMenuItem(actionMenu_, QStringLiteral("mnu_Action%1").arg(i), kActionCaptions[i], false);
    connect(action_[i], &QAction::triggered, this, [this, i] {
      automation::guardedSlot(this,
                              [&] { automation::emitToHost(this, &BgContextMenu::mnuActionClicked, i); });
    });
  }
  for (int i = 0; i < kDetailItems; ++i) {
    details_[i] = makeMenuItem(detailsMenu_, QStringLiteral("mnu_Details%1").arg(i), kDetailCaptions[i],
                               i == kDetailSeparator);
    if (i != kDetailSeparator) {
      details_[i]->setCheckable(true);
      details_[i]->setChecked(kDetailCheckedAtDesign[i]);
    }
    // Qt flips a checkable action before it emits triggered, so the item already shows its new
    // check when mnuDetailsClicked goes out.
    connect(details_[i], &QAction::triggered, this, [this, i] {
      automation::guardedSlot(this,
                              [&] { automation::emitToHost(this, &BgContextMenu::mnuDetailsClicked, i); });
    });
  }
}

BgContextMenu::~BgContextMenu() = default;

void BgContextMenu::UpdateMenus(const ContextMenuState& state) {
  for (int i = 0; i < kActionItems; ++i) setMenuCaption(action_[i], 5705 + i);
  for (int i = 0; i < kDetailItems; ++i) setMenuCaption(details_[i], kDetailTexts[i]);
  for (int i = 0; i < kMainItems; ++i) {
    // The zoom-back caption comes from showZoomBack; without this exception text 5699 would
    // replace it at the next update.
    if (i != kMainZoomBack) setMenuCaption(mnu_[i], 5695 + i);
  }

  for (int i = 0; i < kDetailItems; ++i) {
    // setChecked emits toggled but not triggered, so writing the state into the menu sends no
    // mnuDetailsClicked back.
    if (i != kDetailSeparator) details_[i]->setChecked(state.checks[i]);
  }

  mnu_[1]->setVisible(state.AllowEdit);
  mnu_[0]->setVisible(state.AllowAddNew);
  mnu_[2]->setVisible(state.AllowDelete);
  mnu_[kMainSeparatorOptions]->setVisible(state.AllowCustomize);
  mnu_[6]->setVisible(state.AllowCustomize);
  mnu_[7]->setVisible(state.AllowFullScreen);
  // The order has to match kActionCaptions, since the position here decides which submenu item a
  // permission governs.
  const bool allowed[kActionItems] = {state.AllowAddBG,      state.AllowAddPressure, state.AllowAddInsulin,
                                      state.AllowAddIntakes, state.AllowAddSport,    state.AllowAddMedical};
  for (int i = 0; i < kActionItems; ++i) action_[i]->setVisible(allowed[i]);

  // The data point overrides the permissions written above, so this block has to come last. With
  // CurrentID 7, AllowEdit true and locked true, the edit item is visible but greyed, and the
  // new-entry and options items are hidden. With CurrentID 0, edit and delete are hidden whatever
  // the permissions say.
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

void BgContextMenu::popup(const QPoint& globalPosition) {
  menu_->popup(globalPosition);
}

void BgContextMenu::showZoomBack(const QString& caption) {
  mnu_[kMainZoomBack]->setText(caption);
  mnu_[kMainSeparatorZoom]->setVisible(true);
  mnu_[kMainZoomBack]->setVisible(true);
}

void BgContextMenu::hideZoomBack() {
  mnu_[kMainSeparatorZoom]->setVisible(false);
  mnu_[kMainZoomBack]->setVisible(false);
}

}  // namespace zevaro::charts
