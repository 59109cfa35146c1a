/*
 * Tests the context menu by itself, with no chart behind it. A test hands a ContextMenuState to
 * UpdateMenus, or calls the zoom-back methods, and then reads the resulting QActions back by
 * index. Captions depend on the shared library state, so the fixture removes the language
 * component before each test and restores the saved state afterwards. The last test goes the other
 * way: it triggers items and checks the index their signals carry.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QWidget>

#include "charts/bgchart/bg_context_menu.h"
#include "common/library_state.h"
#include "platform/language/language_dll.h"

using namespace zevaro::charts;

namespace {

// Which of mnu(0..7) are visible, as a text of 0 and 1.
QString visibleItems(const BgContextMenu& menu, int count, QAction* (BgContextMenu::*item)(int) const) {
  // Position i in the text is item i, so "01100001" means that items 1, 2 and 7 show. It reads
  // each action's own visible flag, so the menu need not be open.
  QString shown;
  for (int i = 0; i < count; ++i) shown += (menu.*item)(i)->isVisible() ? u'1' : u'0';
  return shown;
}

class BgChartMenuTables : public ::testing::Test {
 protected:
  // The whole library state is copied before the reset, since it is shared by the process and a
  // component left missing would reach later tests.
  void SetUp() override {
    saved_ = zevaro::common::library();
    zevaro::common::library().objLanguage.reset();
  }
  void TearDown() override { zevaro::common::library() = saved_; }

  QString mainItems() const { return visibleItems(menu, BgContextMenu::kMainItems, &BgContextMenu::mnu); }
  QString actionItems() const {
    return visibleItems(menu, BgContextMenu::kActionItems, &BgContextMenu::mnuAction);
  }

  zevaro::common::LibraryState saved_;
  // Declared before the menu, whose initializer takes its address; members are destroyed in
  // reverse order, so the menu goes first.
  QWidget owner;
  BgContextMenu menu{&owner};
};

TEST_F(BgChartMenuTables, ItemsFollowPermissionsAndThePointUnderThePointer) {
  // These two permissions are off by default: the "defaults" row lacks item 7 and action 1, which
  // the "empty space" row shows.
  ContextMenuState all;
  all.AllowFullScreen = true;
  all.AllowAddPressure = true;
  // The field editEnabled is compared only in rows where item 1 is visible; elsewhere its value
  // has no effect.
  struct Case {
    const char* name;
    ContextMenuState state;
    const char* main;    // mnu 0..7
    const char* action;  // mnu_Action 0..5
    bool editEnabled;
  };
  // Works on a copy of the base state, so a row names just what differs from it and rows cannot
  // affect each other.
  auto with = [&](auto change) {
    ContextMenuState state = all;
    change(state);
    return state;
  };
  // A point under the pointer swaps the items: CurrentID = 7 hides 0, 5 and 6 and shows 1 and 2,
  // giving "01100001". Items 3 and 4 are 0 in every row because nothing has been zoomed.
  const Case cases[] = {
      {"empty space", all, "10000111", "111111", true},
      {"over a point", with([](auto& s) { s.CurrentID = 7; }), "01100001", "111111", true},
      {"over an imported point", with([](auto& s) { s.CurrentID = 7, s.locked = true; }), "01100001",
       "111111", false},
      {"no new glucose", with([](auto& s) { s.AllowAddBG = false; }), "10000111", "011111", true},
      {"no new entries", with([](auto& s) { s.AllowAddNew = false; }), "00000111", "111111", true},
      {"no options, no navigation", with([](auto& s) { s.AllowCustomize = s.AllowFullScreen = false; }),
       "10000000", "111111", true},
      {"point, no edit, no delete",
       with([](auto& s) { s.CurrentID = 3, s.AllowEdit = false, s.AllowDelete = false; }), "00000001",
       "111111", true},
      {"defaults", ContextMenuState{}, "10000110", "101111", true},
  };
  // One menu runs through all rows, so each update must also undo the one before: "no new entries"
  // hides item 0 and the next row expects it back.
  for (const Case& c : cases) {
    menu.UpdateMenus(c.state);
    EXPECT_EQ(mainItems(), QString::fromLatin1(c.main)) << c.name;
    EXPECT_EQ(actionItems(), QString::fromLatin1(c.action)) << c.name;
    if (menu.mnu(1)->isVisible()) {
      EXPECT_EQ(menu.mnu(1)->isEnabled(), c.editEnabled) << c.name;
    }
  }
}

TEST_F(BgChartMenuTables, ChecksFollowTheSwitches) {
  ContextMenuState state;
  // Neighbouring items get opposite values, so a shift by one index would show. Entry 8 belongs to
  // the separator and is not compared.
  state.checks = {true, false, true, false, true, false, true, false, false, true, false, true, false};
  menu.UpdateMenus(state);
  for (int i = 0; i < BgContextMenu::kDetailItems; ++i) {
    if (i == 8) {
      EXPECT_TRUE(menu.mnuDetails(i)->isSeparator());
      continue;
    }
    EXPECT_EQ(menu.mnuDetails(i)->isChecked(), state.checks[i]) << i;
  }
}

TEST_F(BgChartMenuTables, CaptionsComeFromTheLanguageComponent) {
  // Without a component the designed captions stay.
  menu.UpdateMenus({});
  // SetUp cleared the component, so these are the built-in German captions.
  EXPECT_EQ(menu.mnu(1)->text(), "&Bearbeiten");
  EXPECT_EQ(menu.mnuAction(3)->text(), "&Mahlzeiten");
  EXPECT_EQ(menu.mnuDetails(12)->text(), "Insulinrichtung von oben");

  // Each id maps to its own number, so a caption such as "T5695" tells which id the item looked
  // up.
  QHash<int, QString> texts;
  for (int n : {5655, 5656, 5657, 5664, 5681, 5685, 5686, 5687, 5688, 5689, 5690, 5691, 5692, 5695,
                5696, 5697, 5698, 5699, 5700, 5701, 5702, 5705, 5706, 5707, 5708, 5709, 5710, 5740})
    texts.insert(n, QStringLiteral("T%1").arg(n));
  zevaro::common::library().objLanguage = std::make_shared<zevaro::language::LanguageDLL>(texts);
  menu.UpdateMenus({});
  // Item 4 keeps its plain caption even with a component present. The empty texts belong to
  // separators, which the loop skips.
  const QString mainTexts[] = {"T5695", "T5696", "T5697", "", "Vorherige Auswahl", "", "T5701", "T5702"};
  for (int i = 0; i < BgContextMenu::kMainItems; ++i) {
    if (menu.mnu(i)->isSeparator()) continue;
    EXPECT_EQ(menu.mnu(i)->text(), mainTexts[i]) << i;
  }
  for (int i = 0; i < BgContextMenu::kActionItems; ++i)
    EXPECT_EQ(menu.mnuAction(i)->text(), QString("T%1").arg(5705 + i));
  // The actions above use consecutive ids from 5705, but the details do not, so they need a table.
  // Its entry 8 only keeps the later indexes aligned with the separator.
  const int detailTexts[] = {5685, 5740, 5686, 5687, 5688, 5689, 5690, 5691, 5692, 5657, 5655, 5656, 5664};
  for (int i = 0; i < BgContextMenu::kDetailItems; ++i) {
    if (i != 8) {
      EXPECT_EQ(menu.mnuDetails(i)->text(), QString("T%1").arg(detailTexts[i])) << i;
    }
  }
}

TEST_F(BgChartMenuTables, ZoomBackItemFollowsTheZoomAlone) {
  EXPECT_FALSE(menu.mnu(3)->isVisible());
  EXPECT_FALSE(menu.mnu(4)->isVisible());
  // The zoom state lives in the menu and not in ContextMenuState, so an update with a default
  // state must leave both items and their caption alone. Hiding them takes effect without another
  // update.
  menu.showZoomBack(QStringLiteral("Zurück zu 01.03.2004 - 10.03.2004"));
  menu.UpdateMenus({});
  EXPECT_TRUE(menu.mnu(3)->isVisible());
  EXPECT_TRUE(menu.mnu(4)->isVisible());
  EXPECT_EQ(menu.mnu(4)->text(), "Zurück zu 01.03.2004 - 10.03.2004");
  menu.hideZoomBack();
  EXPECT_FALSE(menu.mnu(3)->isVisible());
  EXPECT_FALSE(menu.mnu(4)->isVisible());
}

TEST_F(BgChartMenuTables, ItemsReportTheirIndex) {
  QSignalSpy main(&menu, &BgContextMenu::mnuClicked);
  QSignalSpy action(&menu, &BgContextMenu::mnuActionClicked);
  QSignalSpy details(&menu, &BgContextMenu::mnuDetailsClicked);
  // Triggering an action runs it as a click would, without opening the menu. Each signal is
  // expected once, which also shows that the three groups do not report through each other.
  menu.mnu(2)->trigger();
  menu.mnuAction(5)->trigger();
  menu.mnuDetails(10)->trigger();
  ASSERT_EQ(main.count(), 1);
  EXPECT_EQ(main.at(0).at(0).toInt(), 2);
  ASSERT_EQ(action.count(), 1);
  EXPECT_EQ(action.at(0).at(0).toInt(), 5);
  ASSERT_EQ(details.count(), 1);
  EXPECT_EQ(details.at(0).at(0).toInt(), 10);
  EXPECT_TRUE(menu.mnuDetails(10)->isChecked());  // flipped by the click
  EXPECT_EQ(menu.menu()->objectName(), "MNU1");
}

}  // namespace
