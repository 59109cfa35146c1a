#pragma once

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

#include "diary/day_markers.h"
#include "platform/automation/control.h"
#include "platform/automation/ole_date.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace zevaro::common {
class ResLoader;
}

namespace zevaro::ui {
class LeavingWatch;
}

namespace zevaro::diary {

class CalendarPainter;

// The month calendar (ProgID "ZEVARO4OCX.Calendar"): a self-drawn month sheet
// with a header (month drop-down, year box, previous and next buttons), the
// weekday names, 6 x 7 day cells and a footer naming today. Days of the shown
// month that hold diary entries of the MarkDays kind are filled in a mark
// colour; the selected day is highlighted.
//
// Every change of the selected date goes through SetDate, which asks the
// host first (WillChangeDate, the bound "Value") and reports afterwards
// (DateChange). Invalid values of the checked properties raise an automation
// error whose text comes from the library's own string table.
class Calendar : public automation::Control {
  Q_OBJECT

 public:
  enum CalendarMonths {
    calJanuary = 1,
    calFebruary,
    calMarch,
    calApril,
    calMay,
    calJune,
    calJuly,
    calAugust,
    calSeptember,
    calOctober,
    calNovember,
    calDecember
  };
  Q_ENUM(CalendarMonths)
  enum DaysOfTheWeek {
    calUseSystem = 0,
    calSunday,
    calMonday,
    calTuesday,
    calWednesday,
    calThursday,
    calFriday,
    calSaturday
  };
  Q_ENUM(DaysOfTheWeek)
  enum CalendarAreas {
    calnavigationarea = 0,
    calDayNameArea = 1,
    calDateArea = 2,
    calcurrentdayarea = 3,
    calUnknownArea = 4
  };
  Q_ENUM(CalendarAreas)
  enum calDesign { calNormal = 0, calWindows2000 = 1 };
  Q_ENUM(calDesign)
  enum DayNameFormats { calShortName = 0, calMediumName = 1, calLongName = 2 };
  Q_ENUM(DayNameFormats)
  enum iMarkDay {
    markall = diary::markall,
    markdoctor = diary::markdoctor,
    markglucose = diary::markglucose,
    markinsulin = diary::markinsulin,
    markIntakes = diary::markIntakes,
    markPressure = diary::markPressure,
    markmedicaldata = diary::markmedicaldata,
    markotherdata = diary::markotherdata,
    markActivities = diary::markActivities,
    marknone = diary::marknone
  };
  Q_ENUM(iMarkDay)

  // One area of the sheet, edges included.
  struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;
  };

 private:
  // clang-format off
  Q_PROPERTY(QString LanguageDLL READ LanguageDLL WRITE setLanguageDLL)
  Q_PROPERTY(QString Version READ Version)
  Q_PROPERTY(int Day READ Day WRITE setDay)
  Q_PROPERTY(QVariant CurrentDate READ CurrentDate)
  Q_PROPERTY(int Month READ Month WRITE setMonth)
  Q_PROPERTY(int Year READ Year WRITE setYear)
  Q_PROPERTY(QVariant value READ value WRITE setValue USER true)
  Q_PROPERTY(QFont DayNameFont READ DayNameFont WRITE setDayNameFont)
  Q_PROPERTY(int StartOfWeek READ StartOfWeek WRITE setStartOfWeek)
  Q_PROPERTY(int DayNameFormat READ DayNameFormat WRITE setDayNameFormat)
  Q_PROPERTY(bool ShowIterrationButtons READ ShowIterrationButtons WRITE setShowIterrationButtons)
  Q_PROPERTY(bool MonthReadOnly READ MonthReadOnly WRITE setMonthReadOnly)
  Q_PROPERTY(bool YearReadOnly READ YearReadOnly WRITE setYearReadOnly)
  Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
  Q_PROPERTY(quint32 DayColor READ DayColor WRITE setDayColor)
  Q_PROPERTY(quint32 DayNameColor READ DayNameColor WRITE setDayNameColor)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(short BackStyle READ BackStyle WRITE setBackStyle)
  Q_PROPERTY(QString DefaultFontName READ DefaultFontName WRITE setDefaultFontName)
  Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
  Q_PROPERTY(quint32 ThreeDFaceColor READ ThreeDFaceColor WRITE setThreeDFaceColor)
  Q_PROPERTY(quint32 ThreeDHighlightColor READ ThreeDHighlightColor WRITE setThreeDHighlightColor)
  Q_PROPERTY(QFont DayFont READ DayFont WRITE setDayFont)
  Q_PROPERTY(quint32 ThreeDShadowColor READ ThreeDShadowColor WRITE setThreeDShadowColor)
  Q_PROPERTY(short Appearance READ Appearance WRITE setAppearance)
  Q_PROPERTY(int Design READ Design WRITE setDesign)
  Q_PROPERTY(int MarkDays READ MarkDays WRITE setMarkDays)
  Q_PROPERTY(quint32 colorMarkGlucose READ colorMarkGlucose WRITE setcolorMarkGlucose)
  Q_PROPERTY(quint32 colorMarkInsulin READ colorMarkInsulin WRITE setcolorMarkInsulin)
  Q_PROPERTY(quint32 colorMarkOtherData READ colorMarkOtherData WRITE setcolorMarkOtherData)
  Q_PROPERTY(quint32 colorMarkDoctor READ colorMarkDoctor WRITE setcolorMarkDoctor)
  Q_PROPERTY(quint32 colorMarkMedicalData READ colorMarkMedicalData WRITE setcolorMarkMedicalData)
  Q_PROPERTY(quint32 colorMarkIntakes READ colorMarkIntakes WRITE setcolorMarkIntakes)
  Q_PROPERTY(quint32 colorMarkActivities READ colorMarkActivities WRITE setcolorMarkActivities)
  Q_PROPERTY(QVariant DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(quint32 colorMarkEntries READ colorMarkEntries WRITE setcolorMarkEntries)
  Q_PROPERTY(quint32 colorMarkPressure READ colorMarkPressure WRITE setcolorMarkPressure)
  Q_PROPERTY(QString DBPW READ DBPW WRITE setDBPW)
  // clang-format on

 public:
  explicit Calendar(QWidget* parent = nullptr);
  ~Calendar() override;

  const automation::DispatchTable* dispatchTable() const override;

  // Methods of the control.
  Q_INVOKABLE void UpdateDayMarkers();
  // The area under the point (pixels) and, for calDateArea, the date of the
  // cell under it (an OLE date); HitDate is left alone elsewhere.
  Q_INVOKABLE void HitTest(int x, int y, int& area, double& HitDate) const;
  Q_INVOKABLE void Refresh();
  Q_INVOKABLE void RefreshDisplay();
  Q_INVOKABLE void KeyDown(short KeyCode, short Shift);

  // Per-day flags, stored but not painted: the flag of a day set earlier, or
  // DayFont's own setting for a day never set. Days outside 1..31 fail.
  Q_INVOKABLE bool DayBold(int DayNumber) const;
  Q_INVOKABLE void setDayBold(int DayNumber, const QVariant& flag);
  Q_INVOKABLE bool DayItalic(int DayNumber) const;
  Q_INVOKABLE void setDayItalic(int DayNumber, const QVariant& flag);

  // New instance, load and save of the host's property bag.
  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

  // Changes the selected date: asks the host, limits the day to the month,
  // repaints what changed, refreshes the marks for another month and reports.
  // `day` receives the limited day. Throws the change-refused error when the
  // host's binding refuses, and an invalid-call error for numbers that form
  // no date; a cancelled WillChangeDate is no error.
  void SetDate(int& day, int month, int year);

  // Hidden by the host, the calendar counts a year typed into its box first.
  void setVisible(bool visible) override;

  // The sheet's geometry and arithmetic (pixels of the control).
  int DayCellLeft(int day) const;
  int DayCellTop(int day) const;
  QDate CellDate(int row, int column) const;
  std::pair<int, int> PreviousMonthDays(int month, int year) const;
  const Area& navigationArea() const { return navigation_; }
  const Area& dayNameArea() const { return dayNames_; }
  const Area& dateArea() const { return dates_; }
  const Area& currentDayArea() const { return currentDay_; }
  int cellWidth() const { return cellWidth_; }
  int cellHeight() const { return cellHeight_; }
  const QStringList& dayNames() const { return dayNames7_; }
  const MarkedDays& markedDays() const { return marked_; }
  // The colour a marked day of the shown month is filled with.
  quint32 markColor() const;
  // The view's background colour (plain).
  quint32 backgroundColor() const { return background_; }

  // Counts of what the control did, for diagnostics: full paints, two-cell
  // repaints and marker refreshes that ran a query.
  struct Activity {
    int fullPaints = 0;
    int twoCellPaints = 0;
    int markerQueries = 0;
  };
  const Activity& activity() const { return activity_; }

  QComboBox* monthBox() const { return cbxMonth_; }
  QLineEdit* yearBox() const { return txtYear_; }
  QToolButton* previousButton() const { return btnPrev_; }
  QToolButton* nextButton() const { return btnNext_; }
  QLineEdit* focusBox() const { return ctlFocus_; }

  // clang-format off
  QString LanguageDLL() const { return LanguageDLL_; }
  void setLanguageDLL(const QString& name);
  QString Version() const;
  int Day() const { return Day_; }
  void setDay(int value);
  QVariant CurrentDate() const;
  int Month() const { return Month_; }
  void setMonth(int value);
  int Year() const { return Year_; }
  void setYear(int value);
  QVariant value() const;
  void setValue(const QVariant& date);
  QFont DayNameFont() const { return DayNameFont_; }
  void setDayNameFont(const QFont& font);
  int StartOfWeek() const { return StartOfWeek_; }
  void setStartOfWeek(int value);
  int DayNameFormat() const { return DayNameFormat_; }
  void setDayNameFormat(int value);
  bool ShowIterrationButtons() const { return ShowIterrationButtons_; }
  void setShowIterrationButtons(bool on);
  bool MonthReadOnly() const { return MonthReadOnly_; }
  void setMonthReadOnly(bool on);
  bool YearReadOnly() const { return YearReadOnly_; }
  void setYearReadOnly(bool on);
  bool Locked() const { return Locked_; }
  void setLocked(bool on);
  quint32 DayColor() const { return DayColor_; }
  void setDayColor(quint32 color);
  quint32 DayNameColor() const { return DayNameColor_; }
  void setDayNameColor(quint32 color);
  quint32 BackColor() const { return BackColor_; }
  void setBackColor(quint32 color);
  short BackStyle() const { return BackStyle_; }
  void setBackStyle(short value);
  QString DefaultFontName() const { return DefaultFontName_; }
  void setDefaultFontName(const QString& name);
  short BorderStyle() const { return BorderStyle_; }
  void setBorderStyle(short value);
  QFont Font() const { return font(); }
  void setFont(const QFont& font);
  quint32 ForeColor() const { return ForeColor_; }
  void setForeColor(quint32 color);
  QPixmap Picture() const { return Picture_; }
  void setPicture(const QPixmap& picture);
  quint32 ThreeDFaceColor() const { return ThreeDFaceColor_; }
  void setThreeDFaceColor(quint32 color);
  quint32 ThreeDHighlightColor() const { return ThreeDHighlightColor_; }
  void setThreeDHighlightColor(quint32 color);
  QFont DayFont() const { return DayFont_; }
  void setDayFont(const QFont& font);
  quint32 ThreeDShadowColor() const { return ThreeDShadowColor_; }
  void setThreeDShadowColor(quint32 color);
  short Appearance() const { return Appearance_; }
  void setAppearance(short value);
  int Design() const { return Design_; }
  void setDesign(int value);
  int MarkDays() const { return MarkDays_; }
  void setMarkDays(int kind);
  quint32 colorMarkGlucose() const { return colorMarkGlucose_; }
  void setcolorMarkGlucose(quint32 c) { storeColor(colorMarkGlucose_, c, "colorMarkGlucose"); }
  quint32 colorMarkInsulin() const { return colorMarkInsulin_; }
  void setcolorMarkInsulin(quint32 c) { storeColor(colorMarkInsulin_, c, "colorMarkInsulin"); }
  quint32 colorMarkOtherData() const { return colorMarkOtherData_; }
  void setcolorMarkOtherData(quint32 c) { storeColor(colorMarkOtherData_, c, "colorMarkOtherData"); }
  quint32 colorMarkDoctor() const { return colorMarkDoctor_; }
  void setcolorMarkDoctor(quint32 c) { storeColor(colorMarkDoctor_, c, "colorMarkDoctor"); }
  quint32 colorMarkMedicalData() const { return colorMarkMedicalData_; }
  void setcolorMarkMedicalData(quint32 c) { storeColor(colorMarkMedicalData_, c, "colorMarkMedicalData"); }
  quint32 colorMarkIntakes() const { return colorMarkIntakes_; }
  void setcolorMarkIntakes(quint32 c) { storeColor(colorMarkIntakes_, c, "colorMarkIntakes"); }
  quint32 colorMarkActivities() const { return colorMarkActivities_; }
  void setcolorMarkActivities(quint32 c) { storeColor(colorMarkActivities_, c, "colorMarkActivities"); }
  QVariant DatabaseName() const { return DatabaseName_; }
  void setDatabaseName(const QVariant& name);
  quint32 colorMarkEntries() const { return colorMarkEntries_; }
  void setcolorMarkEntries(quint32 c) { storeColor(colorMarkEntries_, c, "colorMarkEntries"); }
  quint32 colorMarkPressure() const { return colorMarkPressure_; }
  void setcolorMarkPressure(quint32 c) { storeColor(colorMarkPressure_, c, "colorMarkPressure"); }
  QString DBPW() const;
  void setDBPW(const QString& password);
  // clang-format on

 signals:
  void DateChange(double OldDate, double NewDate);
  void WillChangeDate(double NewDate, bool& Cancel);
  void MonthNameClick();
  void DblClick();
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The filter itself; eventFilter runs it guarded.
  bool filterEvent(QObject* watched, QEvent* event);

 private:
  friend class CalendarPainter;

  void storeColor(quint32& field, quint32 color, const char* key);
  void raiseRange(const char* property, int low, int high) const;
  QDate selectedDate() const;

  // Start-up and resize layout.
  void startUpLayout();
  void resizeLayout();
  void LoadMonthNames();
  void LoadDayNames();
  void applyDesign();
  void applyDefaultFontName(const QString& name);
  void showHeaderControls();

  // User actions: each ends silently when the change is refused.
  void setDateQuietly(int day, int month, int year);
  void handleKey(int keyCode, int shift);
  void GoToDate();
  void monthChosen(int index);
  void yearEntered();
  // A year typed into the box and not counted yet: its text changed, or the
  // box got the focus, since it was last counted, and its number is not the
  // shown year.
  bool yearPending() const;
  // Counts the year typed into the box once (SetDate with it), when one is
  // pending; called at the first moment the box is left.
  void countTypedYear();
  void yearTextChanged();
  void stepMonth(int months);
  void placeFocusOnSheet();
  QRect cellRect(int day) const;
  QRect dateAreaRect() const;

  common::ResLoader* resLoader_ = nullptr;
  QComboBox* cbxMonth_ = nullptr;
  QLineEdit* txtYear_ = nullptr;
  QToolButton* btnPrev_ = nullptr;
  QToolButton* btnNext_ = nullptr;
  QLineEdit* ctlFocus_ = nullptr;

  // The selected date; the published dates are formed from these.
  int Day_ = 1;
  int Month_ = 1;
  int Year_ = 2000;

  Area navigation_, dayNames_, dates_, currentDay_;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  QStringList monthNames_;
  QStringList dayNames7_;  // index 0 Sunday .. 6 Saturday
  quint32 background_ = 0;
  bool suppressEvents_ = false;
  // The month drop-down is in its own change signal, whose answer reaches the host.
  bool monthBoxAnswering_ = false;
  // The text of the year box was counted since it last changed or got the focus.
  bool yearCounted_ = true;
  // The calendar hides its header boxes while Qt resizes it: a year left so
  // counts once that work is done.
  bool hidingHeader_ = false;
  ui::LeavingWatch* yearLeaving_ = nullptr;
  bool repaintTwoDays_ = false;
  std::pair<int, int> repaintPair_{0, 0};
  MarkedDays marked_;
  std::array<int, 32> dayBold_{};  // 0 never set, 1 on, -1 off
  std::array<int, 32> dayItalic_{};
  Activity activity_;

  QString LanguageDLL_;
  QFont DayNameFont_;
  QFont DayFont_;
  int StartOfWeek_ = calUseSystem;
  int DayNameFormat_ = calMediumName;
  bool ShowIterrationButtons_ = true;
  bool MonthReadOnly_ = false;
  bool YearReadOnly_ = false;
  bool Locked_ = false;
  quint32 DayColor_ = 0;
  quint32 DayNameColor_ = 0;
  quint32 BackColor_ = 0x8000000F;
  short BackStyle_ = 1;
  QString DefaultFontName_;
  short BorderStyle_ = 0;
  quint32 ForeColor_ = 0x80000012;
  QPixmap Picture_;
  quint32 ThreeDFaceColor_ = 0;
  quint32 ThreeDHighlightColor_ = 0;
  quint32 ThreeDShadowColor_ = 0;
  short Appearance_ = 0;
  int Design_ = calNormal;
  int MarkDays_ = markall;
  quint32 colorMarkGlucose_ = 0x00FFFF;
  quint32 colorMarkInsulin_ = 0x00FF00;
  quint32 colorMarkOtherData_ = 0xFFFFFF;
  quint32 colorMarkDoctor_ = 0xC0C0C0;
  quint32 colorMarkMedicalData_ = 0xFF00FF;
  quint32 colorMarkIntakes_ = 0xFF0000;
  quint32 colorMarkActivities_ = 0xFFFF00;
  QVariant DatabaseName_ = QString();
  quint32 colorMarkEntries_ = 0xE4E4E4;
  quint32 colorMarkPressure_ = 0;
};

}  // namespace zevaro::diary
