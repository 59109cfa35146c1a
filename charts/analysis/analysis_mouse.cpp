// The analysis chart and the mouse: the reading under the pointer of the
// readings by time of day, the tool tips, the edit dialog on a click, and the
// context menu of display switches.
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "charts/analysis/analysis_chart.h"
#include "charts/analysis/analysis_queries.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/entry_commands.h"
#include "charts/framework/hit_test.h"
#include "charts/framework/picture_view.h"
#include "common/device_descriptions.h"
#include "common/entry_kinds.h"
#include "common/language_text.h"
#include "common/row_records.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/sql_builder_support.h"
#include "database/sql_literals.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/canvas/int_range.h"
#include "platform/jet/recordset.h"

namespace zevaro::charts {

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr canvas::OleColor kToolTipBack = 0x00C0FFFF;
constexpr int kMenuItems = 12;

}  // namespace

void AnalyzingChart::createInteraction() {
  toolTip_ = new ChartLabel(graphView());
  toolTip_->setObjectName(QStringLiteral("ToolTip"));
  toolTip_->setBoxStyle(kToolTipBack, canvas::kSystemColorFlag | canvas::kColorWindowText);
  toolTip_->setAlignment(Qt::AlignCenter);
  connect(toolTip_, &ChartLabel::mouseDown, this,
          [this](int button, int, double, double) { toolTipMouseDown(button); });

  mnu_ = new QMenu(QStringLiteral("test"), this);
  static const char* const kDesignCaptions[kMenuItems] = {"KOntinuierliche Messungen",
                                                          "Werte verbinden",
                                                          "Mittelwert-Line einblenden",
                                                          "Tiefstwert-Line einblenden",
                                                          "Höchstwert-Linie einblenden",
                                                          "Zielbereich einblenden",
                                                          "Hypo-Linie einblenden",
                                                          "Hyper-Linie einblenden",
                                                          "12/24",
                                                          "Navigationsleiste ein/aus",
                                                          "-",
                                                          "-"};
  for (int i = 0; i < kMenuItems; ++i) {
    QAction* item = mnu_->addAction(QString::fromUtf8(kDesignCaptions[i]));
    connect(item, &QAction::triggered, this,
            [this, i] { automation::guardedSlot(this, [&] { mnuDetailsClick(i); }); });
    mnuDetails_.push_back(item);
  }
}

// Pointer.

bool AnalyzingChart::isClassColor(qint64 pixel) const {
  return pixel == qint64(colorBGHyper_) || pixel == qint64(colorBGHypo_) || pixel == qint64(colorBGTarget_);
}

void AnalyzingChart::takeHitRow(jet::Recordset& rows) {
  const auto number = [&rows](const char* column) {
    return analysis::fieldNumber(rows, rows.FieldIndex(QLatin1String(column)));
  };
  hitPoint_.series = kSeriesGlucose;
  hitPoint_.id = canvas::clampedInt(number("ID").value_or(0), INT_MIN, INT_MAX, 0);
  hitPoint_.date = number("vdate").value_or(0);
  hitPoint_.time = number("vtime").value_or(0);
  hitPoint_.value = number("value").value_or(0);
  const int commentColumn = rows.FieldIndex(QStringLiteral("comment"));
  const QVariant comment = commentColumn < 0 ? QVariant() : rows.Value(commentColumn);
  hitPoint_.comment = comment.isNull() ? QString() : comment.toString();
  const int methodColumn = rows.FieldIndex(QStringLiteral("method"));
  hitMethod_ = common::methodOf(methodColumn < 0 ? QVariant() : rows.Value(methodColumn));
  hitBloodType_ = canvas::truncatedShort(number("bloodtype").value_or(0));
  hitPoint_.locked = hitMethod_ != 0;
}

bool AnalyzingChart::FindDrawnReading(qint32 id) {
  // A reading that is not found leaves no current entry and no hit point: a
  // click or the menu then acts on none, least of all on the reading found
  // before.
  hitPoint_ = DataPoint{};
  hitPoint_.series = kSeriesGlucose;
  hitPoint_.value = -1;
  // Of the patient the dots were drawn for.
  const std::optional<qint16> who = drawnPatient();
  if (id <= 0 || !who) return currentUnlessNotFound(this, false);
  QString sql = QStringLiteral("SELECT * FROM glucose WHERE ID=") + database::fragments::number(id);
  if (*who != 0) sql += QStringLiteral(" And PAT_ID=") + database::fragments::number(*who);
  // The reading is read from the file the dots were drawn from.
  const database::EntryFile file = drawnFile(DatabaseName_);
  const database::PasswordOfFile password(file);
  database::db_init(database::objDBEngine(), database::objDatabase(), file.path, true);
  jet::Recordset* rows = analysis::openRows(sql);
  const bool found = rows != nullptr && !rows->isEOF();
  if (found) {
    takeHitRow(*rows);
    hitPoint_.file = file;
  }
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
  return currentUnlessNotFound(this, found);
}

DrawnFrame AnalyzingChart::pictureFrameNow() const {
  const auto unit = automation::cInt(bgUnit_);
  return {datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Days_, graphtype_, unit ? unit.value() : qint16(-1)};
}

void AnalyzingChart::graphMouseMove(int, int, double x, double y) {
  graphView()->setCursor(Qt::ArrowCursor);
  toolTip_->hide();
  const qint64 pixel = graph().Point(x, y);
  // The analysis shown, whatever was written or drawn elsewhere since.
  const DrawnFrame frame = drawnFrame(pictureFrameNow());
  if (frame.chartType == graphHourGlucose) {
    // The reading drawn under the pointer; the colour there only chooses
    // between dots drawn at one spot.
    const DrawnMark* mark = drawnMarks().at(x, y, pixel);
    if (mark == nullptr || !chartReady_) return;
    // The move is about the picture under the pointer when it came: when the
    // host draws the picture anew in its answer to one of the move's notices,
    // the move shows and looks up nothing more (the mark found is gone with
    // the picture).
    const qint32 id = mark->id;
    const quint64 picture = drawnMarks().drawings();
    const auto redrawn = [&] { return drawnMarks().drawings() != picture; };
    try {
      setCurrentDate(frame.from + std::nearbyint(x) / kMinutesPerDay);
    } catch (const automation::AutomationError&) {
    }
    if (redrawn() || !FindDrawnReading(id)) return;
    graphView()->setCursor(Qt::PointingHandCursor);
    CurrentBG_ = canvas::truncatedShort(std::nearbyint(hitPoint_.value));
    setCurrentID(hitPoint_.id);
    try {
      setCurrentDate(hitPoint_.date);
    } catch (const automation::AutomationError&) {
    }
    setCurrentDataType(0);
    if (redrawn()) return;
    // The host may destroy the chart in its answer.
    automation::emitToHost(this, &AnalyzingChart::MouseMoveDataPoint, 0, hitPoint_.id, hitPoint_.date,
                           hitPoint_.time, hitPoint_.value, hitPoint_.comment);
    if (redrawn()) return;
    if (ShowDataToolTip_ && CurrentBG_ > 0) showDataToolTip(x, y, frame.unit);
  } else if (frame.chartType == graphhourglucosepercent && isClassColor(pixel)) {
    graphView()->setCursor(Qt::CrossCursor);
    if (!ShowDataToolTip_) return;
    const int h = canvas::clampedInt(std::floor(x / 60), -1, 25, -1);
    if (h >= 0 && h <= 24)
      toolTip_->setText(QLatin1Char(' ') + QString::number(shownHourCounts_[size_t(h)]) + QLatin1Char(' '));
    toolTipShowsPoint_ = false;
    placeToolTip(x + 2, y + 2);
  }
}

void AnalyzingChart::showDataToolTip(double x, double y, qint16 unit) {
  const automation::LocaleConventions& locale = automation::LocaleConventions::current();
  // The reading in the unit the picture was drawn in.
  QString caption = locale.shortDate(automation::oleToDate(hitPoint_.date)) + QStringLiteral("  ") +
                    locale.shortTime(automation::oleToTime(hitPoint_.time)) + QLatin1Char(' ') +
                    (unit == 1 ? common::mmol(hitPoint_.value)
                               : automation::oleFormat(hitPoint_.value, QStringLiteral("0")));
  caption += unit == 0 ? QStringLiteral(" mg/dl") : QStringLiteral(" mmol/l");
  const int markText = hitBloodType_ == 1 ? 861 : hitBloodType_ == 2 ? 866 : hitBloodType_ == 3 ? 860 : 0;
  if (markText != 0)
    caption += QStringLiteral(" (") + common::loadres(markText).value_or(QString()) + QLatin1Char(')');
  if (hitMethod_ > 0) caption += QStringLiteral("\r\n") + common::GetImportDesc(0, hitMethod_, true);
  toolTip_->setText(caption);
  toolTipShowsPoint_ = true;
  placeToolTip(x + 15, y + 10);
}

void AnalyzingChart::placeToolTip(double left, double top) {
  // Held inside the right edge of the chart.
  const double width = toolTip_->chartWidth();
  if (left + width > drawnGrid().xextent) left = drawnGrid().xextent - width;
  toolTip_->move(left, top);
  toolTip_->keepInsideVertically();
  toolTip_->show();
  toolTip_->raise();
}

void AnalyzingChart::graphMouseDown(int button, int, double x, double y) {
  if (button == 2) {
    // The switches the menus fix are all written before the host hears of
    // any of them.
    changeThenTell([&] { UpdateMenus(); });
    if (menuShown_) mnu_->popup(QCursor::pos());
    return;
  }
  if (drawnFrame(pictureFrameNow()).chartType != graphHourGlucose || !chartReady_) return;
  toolTip_->hide();
  // Only a reading drawn under the pointer is edited and reported.
  const DrawnMark* mark = drawnMarks().at(x, y, graph().Point(x, y));
  if (mark == nullptr || !FindDrawnReading(mark->id)) return;
  // The host may destroy the chart while the dialog is shown: the click
  // ends there.
  if (EditOnClick_)
    editChartEntry(this, hitPoint_.file, 0, hitPoint_.id, hitPoint_.date, hitPoint_.date, hitPoint_.time,
                   hitPoint_.time, hitPoint_.locked);
  automation::emitToHost(this, &AnalyzingChart::ClickDataPoint, 0, 0, hitPoint_.id, hitPoint_.date,
                         hitPoint_.time, hitPoint_.value, hitPoint_.comment);
}

void AnalyzingChart::toolTipMouseDown(int button) {
  toolTip_->hide();
  // A tip that shows an hour's count stands for no entry: nothing to report
  // or edit; nor does a reading another control deleted since, which is read
  // anew so that the event tells the reading as it is now.
  if (!toolTipShowsPoint_ || !FindDrawnReading(hitPoint_.id)) return;
  // The reading the tip shows is edited, whatever the host has named current
  // since; the host may close the chart in its answer to the event.
  const DataPoint shown = hitPoint_;
  automation::emitToHost(this, &AnalyzingChart::ClickDataPoint, short(button), 0, shown.id, shown.date,
                         shown.time, shown.value, shown.comment);
  if (EditOnClick_)
    editChartEntry(this, shown.file, common::kEntryGlucose, shown.id, 0, 0, 0, 0, shown.locked);
}

// Context menu.

void AnalyzingChart::RefreshMenus() {
  UpdateMenus();
  if (graphtype_ == graphhourGlucoseHypoHyperPercent) {
    mnuDetails_[0]->setChecked(ShowGlucoseHypoLine_);
    mnuDetails_[1]->setChecked(ShowGlucoseHyperLine_);
  }
}

void AnalyzingChart::UpdateMenus() {
  if (mnuDetails_.empty()) return;
  const auto caption = [&](int item, int text) {
    if (const auto t = common::loadres(text)) mnuDetails_[size_t(item)]->setText(*t);
  };
  const auto clockCaption = [&] {
    return Show24hMode_ ? QStringLiteral("12:00 - 11:59") : QStringLiteral("00:00 - 23:59");
  };
  const auto item = [&](int i) { return mnuDetails_[size_t(i)]; };
  // Switch items carry a check box; items that act (the time axis, the
  // navigation bar, the change of analysis) and the separator carry none.
  const auto action = [&](int i) { item(i)->setCheckable(false); };
  for (QAction* a : mnuDetails_) {
    a->setVisible(true);
    a->setSeparator(false);
    a->setCheckable(true);
  }
  menuShown_ = false;
  switch (graphtype_) {
    case graphHourGlucose:
    case graphhourGlucoseWeekDay: {
      const int texts[] = {5666, 5665, 5654, 5658, 5659, 5660, 5657, 5655, 5656};
      for (int i = 0; i < 9; ++i) caption(i, texts[i]);
      caption(10, 5661);
      item(0)->setChecked(ShowDots_);
      item(1)->setChecked(ShowBars_);
      item(2)->setChecked(ConnectBG_);
      item(3)->setChecked(ShowGlucoseAVGLine_);
      if (!ProfiMode_) {
        setShowDots(true);
        item(0)->setVisible(false);
        setShowBars(false);
        item(1)->setVisible(false);
        setShowGlucoseMinLine(false);
        item(4)->setVisible(false);
        setShowGlucoseMaxLine(false);
        item(5)->setVisible(false);
        setShow24hMode(true);
        item(9)->setVisible(false);
      }
      item(4)->setChecked(ShowGlucoseMinLine_);
      item(5)->setChecked(ShowGlucoseMaxLine_);
      item(6)->setChecked(bgShowTargetArea_);
      item(7)->setChecked(ShowGlucoseHypoLine_);
      item(8)->setChecked(ShowGlucoseHyperLine_);
      if (graphtype_ == graphHourGlucose)
        item(9)->setText(clockCaption());
      else
        item(9)->setVisible(false);
      action(9);
      action(10);
      item(10)->setVisible(AllowFullScreen_);
      menuShown_ = true;
      break;
    }
    case graphHourGlucoseHiLoAvg:
      for (int i = 1; i < kMenuItems; ++i) item(i)->setVisible(false);
      caption(0, 5666);
      action(0);
      item(1)->setText(QStringLiteral("-"));
      item(1)->setSeparator(true);
      caption(2, 5658);
      caption(3, 5657);
      caption(5, 5661);
      for (int i = 1; i <= 5; ++i) item(i)->setVisible(true);
      item(2)->setChecked(ShowGlucoseAVGLine_);
      if (!ProfiMode_) setShow24hMode(true);
      item(3)->setChecked(bgShowTargetArea_);
      item(4)->setText(clockCaption());
      action(4);
      action(5);
      item(5)->setVisible(AllowFullScreen_);
      menuShown_ = true;
      break;
    case graphhourGlucoseHypoHyperPercent:
      for (int i = 1; i < kMenuItems; ++i) item(i)->setVisible(false);
      caption(0, 5662);
      item(0)->setChecked(ShowGlucoseHypoLine_);
      caption(1, 5663);
      item(1)->setChecked(ShowGlucoseHyperLine_);
      item(1)->setVisible(true);
      menuShown_ = true;
      break;
    default:
      break;
  }
  item(11)->setVisible(false);
}

void AnalyzingChart::mnuDetailsClick(int index) {
  automation::runOperation(this, [&] {
    QAction* item = mnuDetails_[size_t(index)];
    // The action has flipped its check mark already, as a menu item does.
    const bool checked = item->isChecked();
    // The host may destroy the chart in its answer to the redraw's StatusChanged
    // or to FullScreenOnOff.
    const auto redraw = [&] { draw(0); };
    const auto flipClock = [&] {
      setShow24hMode(!Show24hMode_);
      item->setText(Show24hMode_ ? QStringLiteral("12:00 - 11:59") : QStringLiteral("00:00 - 23:59"));
      redraw();
    };
    switch (graphtype_) {
      case graphHourGlucose:
      case graphhourGlucoseWeekDay:
        switch (index) {
          case 0:
            setShowDots(checked);
            redraw();
            break;
          case 1:
            setShowBars(checked);
            redraw();
            break;
          case 2:
            setConnectBG(checked);
            redraw();
            break;
          case 3:
            setShowGlucoseAVGLine(checked);
            redraw();
            break;
          case 4:
            setShowGlucoseMinLine(checked);
            redraw();
            break;
          case 5:
            setShowGlucoseMaxLine(checked);
            redraw();
            break;
          case 6:
            setbgShowTargetArea(checked);
            redraw();
            break;
          // The line of the readings and the chart's limit line go together:
          // the host hears of them once both are written.
          case 7:
            changeThenTell([&] {
              setShowGlucoseHypoLine(checked);
              setShowHypoLine(checked);
            });
            break;
          case 8:
            changeThenTell([&] {
              setShowGlucoseHyperLine(checked);
              setShowHyperLine(checked);
            });
            break;
          case 9:
            if (graphtype_ == graphHourGlucose) flipClock();
            break;
          case 10:
            automation::emitToHost(this, &AnalyzingChart::FullScreenOnOff);
            break;
          default:
            break;
        }
        break;
      case graphHourGlucoseHiLoAvg:
        switch (index) {
          case 0:
            setgraphtype(QVariant::fromValue<short>(graphHourGlucose));
            redraw();
            break;
          case 2:
            setShowGlucoseAVGLine(checked);
            redraw();
            break;
          case 3:
            setbgShowTargetArea(checked);
            redraw();
            break;
          case 4:
            flipClock();
            break;
          case 5:
            automation::emitToHost(this, &AnalyzingChart::FullScreenOnOff);
            break;
          default:
            break;
        }
        break;
      case graphhourGlucoseHypoHyperPercent:
        if (index == 0) {
          setShowGlucoseHypoLine(checked);
          redraw();
        } else if (index == 1) {
          setShowGlucoseHyperLine(checked);
          redraw();
        }
        break;
      default:
        break;
    }
    automation::emitToHost(this, &AnalyzingChart::ParametersChanged);
  });
}

}  // namespace zevaro::charts
