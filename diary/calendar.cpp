/*
 * Shows one month as a sheet of seven columns and six rows below a month list, a year box and
 * arrow buttons, and keeps the selected day in Day_, Month_ and Year_. Keys, mouse presses, the
 * header controls and the date properties lead to SetDate, which asks the host, changes the date,
 * repaints and then reports the change. A typed year waits until the box is left or another action
 * needs it. suppressEvents_ marks changes the calendar makes to its own header controls, so that
 * they do not count as input.
 */
#include "diary/calendar.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "common/language_text.h"
#include "common/library_state.h"
#include "common/library_version.h"
#include "common/localized_forms.h"
#include "diary/calendar_dates.h"
#include "diary/calendar_painter.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/canvas/ole_color.h"
#include "platform/ui/leaving_watch.h"
#include "platform/ui/retirable.h"
#include "platform/ui/ui_service.h"

namespace zevaro::diary {

ZEVARO_REGISTER_CONTROL(Calendar, "Calendar");

using automation::AutomationError;

namespace {

// Key codes and shift flags of the focus box's keys.
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kShiftFlag = 1;
constexpr int kCtrlFlag = 2;
constexpr long kSubscriptOutOfRange = 9;

// Sizes of the header controls as designed, in pixels.
constexpr int kButtonWidth = 20;
// The focus box sits outside the visible area (left -300, top 900 twips,
// 150 by 285 twips).
const QRect kFocusBoxGeometry(-20, 60, 10, 19);

// Other keys give 0, which handleKey ignores.
int keyCodeOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_End:
      return kKeyEnd;
    case Qt::Key_Home:
      return kKeyHome;
    case Qt::Key_Left:
      return kKeyLeft;
    case Qt::Key_Up:
      return kKeyUp;
    case Qt::Key_Right:
      return kKeyRight;
    case Qt::Key_Down:
      return kKeyDown;
    default:
      return 0;
  }
}

int shiftOf(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= kShiftFlag;
  if (modifiers & Qt::ControlModifier) shift |= kCtrlFlag;
  if (modifiers & Qt::AltModifier) shift |= 4;
  return shift;
}

// The number at the start of a text, as the year box reads it: blanks
// skipped, an optional sign, digits and a decimal point; 0 when there is none.
int leadingNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i).isSpace()) ++i;
  const qsizetype start = i;
  if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) ++i;
  // One decimal point is accepted, and reading stops at a second: 1.5.3 is read as 1.5.
  bool point = false;
  while (i < text.size() && (text.at(i).isDigit() || (!point && text.at(i) == u'.'))) {
    if (text.at(i) == u'.') point = true;
    ++i;
  }
  bool ok = false;
  const double value = text.mid(start, i - start).toDouble(&ok);
  // A lone sign or point is no number and gives 0. The size is tested before the cast, because
  // converting a double outside the range of int is undefined.
  if (!ok || std::abs(value) > 2147483647.0) return 0;
  // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(automation::roundHalfEven(value));
}

// A text the user typed reads as a date in the user's formats (a bare number
// is no date).
std::optional<QDate> typedDate(const QString& text) {
  // As an OLE date a number counts days from 30 December 1899, so a typed 12 would mean 11 January
  // 1900; such input is turned away before the date conversion.
  if (text.trimmed().isEmpty() || automation::cDbl(text).ok()) return std::nullopt;
  const auto date = automation::cDate(text);
  if (!date.ok()) return std::nullopt;
  const QDate day = automation::oleToDate(date.value());
  if (!day.isValid()) return std::nullopt;
  return day;
}

// The per-day flags take True (or its number, -1) as on and anything else as off.
bool isTrue(const QVariant& flag) {
  if (flag.typeId() == QMetaType::Bool) return flag.toBool();
  bool number = false;
  const double value = flag.toDouble(&number);
  // QVariant can also turn the text -1 into a number, so texts are ruled out by type. The number 1
  // counts as off.
  return number && flag.typeId() != QMetaType::QString && value == -1.0;
}

// A QRect made from two corner points includes both, so the rectangle is right - left + 1 pixels
// wide. This agrees with HitTest, which counts an area's edges as part of it.
QRect areaRect(const Calendar::Area& area) {
  return QRect(QPoint(area.left, area.top), QPoint(area.right, area.bottom));
}

}  // namespace

Calendar::Calendar(QWidget* parent) : Control(parent) {
  resLoader_ = new common::ResLoader(this);
  cbxMonth_ = new ui::Retirable<QComboBox>(this);
  cbxMonth_->setEditable(false);
  cbxMonth_->setToolTip(QStringLiteral("Month"));
  txtYear_ = new QLineEdit(this);
  txtYear_->setMaxLength(4);
  txtYear_->setToolTip(QStringLiteral("Year"));
  txtYear_->setAlignment(Qt::AlignCenter);
  txtYear_->setFixedWidth(QFontMetrics(txtYear_->font()).horizontalAdvance(QStringLiteral("00000")) + 12);
  btnPrev_ = new QToolButton(this);
  btnPrev_->setArrowType(Qt::LeftArrow);
  btnPrev_->setAutoRaise(true);
  btnPrev_->resize(kButtonWidth, btnPrev_->height());
  btnNext_ = new QToolButton(this);
  btnNext_->setArrowType(Qt::RightArrow);
  btnNext_->setAutoRaise(true);
  btnNext_->resize(kButtonWidth, btnNext_->height());
  ctlFocus_ = new QLineEdit(this);
  ctlFocus_->setGeometry(kFocusBoxGeometry);
  setFocusProxy(ctlFocus_);
  // The month list takes the focus from its own press handler (see
  // filterEvent): a year typed into the box then counts before Qt moves the
  // focus onto the list, so that a host destroying the calendar in its
  // answer leaves no focus change running on the calendar's widgets.
  cbxMonth_->setFocusPolicy(Qt::TabFocus);
  // Without tracking, Qt reports moves just while a button is held, and mouseMoveEvent could not
  // change the cursor over the header and footer.
  setMouseTracking(true);
  // Qt no longer clears the background before a paint, so the painter has to cover the whole
  // region it is asked for.
  setAttribute(Qt::WA_OpaquePaintEvent);

  connect(cbxMonth_, &QComboBox::currentIndexChanged, this,
          [this](int index) { automation::guardedSlot(this, [&] { monthChosen(index); }); });
  connect(btnPrev_, &QToolButton::clicked, this,
          [this] { automation::guardedSlot(this, [&] { stepMonth(-1); }); });
  connect(btnNext_, &QToolButton::clicked, this,
          [this] { automation::guardedSlot(this, [&] { stepMonth(1); }); });
  txtYear_->installEventFilter(this);
  ctlFocus_->installEventFilter(this);
  cbxMonth_->installEventFilter(this);
  connect(txtYear_, &QLineEdit::textChanged, this, [this] { yearTextChanged(); });
  yearLeaving_ = new ui::LeavingWatch(
      txtYear_,
      [this] {
        // Hiding the header in resizeLayout can take the focus from the year box while the layout
        // is still being worked out. Counting the year at that point would run SetDate and the
        // host's handlers in the middle of it, so it is put off to the next turn of the event
        // loop. The timer has the calendar as its context and lapses if the calendar is gone by
        // then.
        automation::guardedSlot(this, [this] {
          if (!hidingHeader_) {
            countTypedYear();
            return;
          }
          QTimer::singleShot(0, this,
                             [this] { automation::guardedSlot(this, [this] { countTypedYear(); }); });
        });
      },
      this);
  // A press on the sheet asks for the year itself, before it takes the day.
  yearLeaving_->leavePressesTo(this);

  const QDate today = QDate::currentDate();
  Day_ = today.day();
  Month_ = today.month();
  Year_ = today.year();
  DayFont_ = QApplication::font();
  DayNameFont_ = QApplication::font();
  DayNameFont_.setBold(true);
  DefaultFontName_ = font().family();

  // The month names come first: an empty list has no entry that setCurrentIndex could select
  // below.
  LoadMonthNames();
  startUpLayout();
  // The header's signals are already connected. Without the flag, showing today's month and year
  // would run as a choice made by the user.
  suppressEvents_ = true;
  cbxMonth_->setCurrentIndex(Month_ - 1);
  txtYear_->setText(QString::number(Year_));
  suppressEvents_ = false;
  applyDesign();
  LoadDayNames();
}

Calendar::~Calendar() {
  // Destroyed in the host's answer to a month chosen in the drop-down: the
  // drop-down goes on with its own work once the answer returns, so it is
  // let go of and deleted when that work is done.
  if (monthBoxAnswering_ && cbxMonth_ != nullptr) {
    cbxMonth_->setParent(nullptr);  // which hides it
    // The cast holds because the constructor creates the list as this type; a change there has to
    // be made here as well.
    static_cast<ui::Retirable<QComboBox>*>(cbxMonth_)->retire();
  }
}

const automation::DispatchTable* Calendar::dispatchTable() const {
  // Pairs each dispatch id with a member name. A caller may hold the number instead of the name,
  // so an id has to stay with its member. The two ids with a cast do not fit a positive qint32 and
  // become negative: 0xFFFFFE00 is -512. The table is built on the first call and shared by all
  // calendars.
  static const automation::DispatchTable table{
      {0x68030028, "LanguageDLL"},
      {0x68030027, "Version"},
      {0x68030026, "Day"},
      {0x68030025, "CurrentDate"},
      {0x68030024, "Month"},
      {0x68030023, "Year"},
      {0x68030022, "value"},
      {0x68030021, "DayNameFont"},
      {0x68030020, "DayBold"},
      {0x6803001F, "DayItalic"},
      {0x6803001E, "StartOfWeek"},
      {0x6803001D, "DayNameFormat"},
      {0x6803001C, "ShowIterrationButtons"},
      {0x6803001B, "MonthReadOnly"},
      {0x6803001A, "YearReadOnly"},
      {0x68030019, "Locked"},
      {static_cast<qint32>(0xFFFFFDFF), "DayColor"},
      {0x68030018, "DayNameColor"},
      {0x68030017, "BackColor"},
      {0x68030016, "BackStyle"},
      {0x68030015, "DefaultFontName"},
      {0x68030014, "BorderStyle"},
      {static_cast<qint32>(0xFFFFFE00), "Font"},
      {0x68030013, "ForeColor"},
      {0x68030012, "Picture"},
      {0x68030011, "ThreeDFaceColor"},
      {0x68030010, "ThreeDHighlightColor"},
      {0x6803000F, "DayFont"},
      {0x6803000E, "ThreeDShadowColor"},
      {0x6803000D, "Appearance"},
      {0x6803000C, "Design"},
      {0x6803000B, "MarkDays"},
      {0x6803000A, "colorMarkGlucose"},
      {0x68030009, "colorMarkInsulin"},
      {0x68030008, "colorMarkOtherData"},
      {0x68030007, "colorMarkDoctor"},
      {0x68030006, "colorMarkMedicalData"},
      {0x68030005, "colorMarkIntakes"},
      {0x68030004, "colorMarkActivities"},
      {0x68030003, "DatabaseName"},
      {0x68030002, "colorMarkEntries"},
      {0x68030001, "colorMarkPressure"},
      {0x68030000, "DBPW"},
      {0x60030029, "UpdateDayMarkers"},
      {0x6003002A, "HitTest"},
      {0x6003002B, "Refresh"},
      {0x6003002C, "RefreshDisplay"},
      {0x60030030, "KeyDown"},
  };
  return &table;
}

// ---------------------------------------------------------------------------
// Calendar arithmetic and geometry

QDate Calendar::selectedDate() const {
  // Gives an invalid QDate when the three numbers form no date; callers test for that before they
  // calculate with it.
  return dateFromNumbers(Year_, Month_, Day_).value_or(QDate());
}

int Calendar::DayCellLeft(int day) const {
  const std::optional<QDate> date = dateFromNumbers(Year_, Month_, day);
  if (!date) return dates_.left;
  // Week positions run from 1 to 7. With the sheet starting at 2 and cells 30 wide, position 3
  // begins at 2 + 2 * 30 = 62.
  return dates_.left + (weekdayPosition(*date, firstDayOfWeek(StartOfWeek_)) - 1) * cellWidth_;
}

int Calendar::DayCellTop(int day) const {
  const std::optional<QDate> first = dateFromNumbers(Year_, Month_, 1);
  if (!first) return dates_.top;
  const int firstPosition = weekdayPosition(*first, firstDayOfWeek(StartOfWeek_));
  // If the first of the month is at position 3, day 5 gives (5 + 3 - 2) / 7 = 0 and ends the first
  // row, while day 6 gives 7 / 7 = 1 and opens the second.
  return dates_.top + ((day + firstPosition - 2) / 7) * cellHeight_;
}

QDate Calendar::CellDate(int row, int column) const {
  const std::optional<QDate> first = dateFromNumbers(Year_, Month_, 1);
  if (!first) return QDate();
  const int firstPosition = weekdayPosition(*first, firstDayOfWeek(StartOfWeek_));
  // Row and column count from 0, and the result may lie in a neighbouring month. With the first at
  // position 3, row 0 and column 0 lie two days before it.
  return first->addDays(row * 7 + column - (firstPosition - 1));
}

std::pair<int, int> Calendar::PreviousMonthDays(int month, int year) const {
  const std::optional<QDate> first = dateFromNumbers(year, month, 1);
  // A first value of 0 and a last of -1 form an empty range, so a loop from first to last does
  // nothing.
  if (!first) return {0, -1};
  const int firstPosition = weekdayPosition(*first, firstDayOfWeek(StartOfWeek_));
  if (firstPosition == 1) return {0, -1};
  const int last = first->addDays(-1).day();
  // With the first of March at position 3 and a February of 28 days, the range is 28 - (3 - 2) =
  // 27 to 28, which fills the two cells before it.
  return {last - (firstPosition - 2), last};
}

QRect Calendar::cellRect(int day) const {
  return QRect(DayCellLeft(day), DayCellTop(day), cellWidth_, cellHeight_);
}

QRect Calendar::dateAreaRect() const {
  return areaRect(dates_);
}

quint32 Calendar::markColor() const {
  switch (MarkDays_) {
    case markall:
      return colorMarkEntries_;
    case markdoctor:
      return colorMarkDoctor_;
    case markglucose:
      return colorMarkGlucose_;
    case markinsulin:
      return colorMarkInsulin_;
    case markIntakes:
      return colorMarkIntakes_;
    case markPressure:
      return colorMarkPressure_;
    case markmedicaldata:
      return colorMarkMedicalData_;
    case markotherdata:
      return colorMarkOtherData_;
    case markActivities:
      return colorMarkActivities_;
    default:
      // Without a kind to mark, the colour is that of the background.
      return background_;
  }
}

void Calendar::HitTest(int x, int y, int& area, double& HitDate) const {
  // The right end of the header bounds the rows below it too, so the strip left over beside the
  // last column belongs to no area.
  if (x > navigation_.right) {
    area = calUnknownArea;
    return;
  }
  // Neighbouring areas share an edge, since each begins where the one above ends. The tests run
  // from top to bottom, so a point on a shared edge goes to the upper area.
  const auto within = [y](const Area& a) { return y >= a.top && y <= a.bottom; };
  if (within(navigation_)) {
    area = calnavigationarea;
  } else if (within(dayNames_)) {
    area = calDayNameArea;
  } else if (within(dates_)) {
    area = calDateArea;
  } else if (within(currentDay_)) {
    area = calcurrentdayarea;
  } else {
    area = calUnknownArea;
  }
  // HitDate is left untouched outside the sheet, so a caller has to give it a value beforehand.
  if (area != calDateArea || cellWidth_ <= 0 || cellHeight_ <= 0) return;
  // A point on a cell's top or left edge belongs to the cell above or left.
  const auto index = [](int offset, int size) {
    // With a size of 30, offsets 1 to 30 give index 0 and 31 to 60 give index 1.
    return offset % size > 0 ? offset / size : offset / size - 1;
  };
  const QDate date = CellDate(index(y - dates_.top, cellHeight_), index(x - dates_.left, cellWidth_));
  if (date.isValid()) HitDate = automation::toOleDate(date);
}

// ---------------------------------------------------------------------------
// Layout

void Calendar::LoadMonthNames() {
  monthNames_.clear();
  for (int month = 1; month <= 12; ++month)
    monthNames_ << automation::oleFormat(QVariant(QDate(2000, month, 1)), QStringLiteral("mmm"));
  // Filling an empty list makes Qt select its first entry, which would arrive in monthChosen as a
  // choice of January. The former state is put back afterwards, so a caller that had already set
  // the flag keeps it set.
  const bool suppressed = suppressEvents_;
  suppressEvents_ = true;
  cbxMonth_->clear();
  cbxMonth_->addItems(monthNames_);
  suppressEvents_ = suppressed;
}

void Calendar::LoadDayNames() {
  // The names are kept from Sunday on, whatever StartOfWeek_ says. The short format is the first
  // letter of the abbreviated name.
  dayNames7_.clear();
  // 4 to 10 August 1996 run from Sunday to Saturday.
  for (int i = 0; i < 7; ++i) {
    const QVariant day(QDate(1996, 8, 4 + i));
    switch (DayNameFormat_) {
      case calShortName:
        dayNames7_ << automation::oleFormat(day, QStringLiteral("ddd")).left(1);
        break;
      case calLongName:
        dayNames7_ << automation::oleFormat(day, QStringLiteral("dddd"));
        break;
      default:
        dayNames7_ << automation::oleFormat(day, QStringLiteral("ddd"));
        break;
    }
  }
}

void Calendar::startUpLayout() {
  // Works out what depends on the fonts: the heights of the header and weekday row, each area
  // starting where the one above ends. resizeLayout then adds what depends on the control's size,
  // so it has to run after this.
  const int monthHeight = cbxMonth_->sizeHint().height();
  navigation_.left = 1;
  navigation_.top = 1;
  navigation_.bottom = monthHeight;
  dayNames_.left = 1;
  dayNames_.top = navigation_.bottom;
  dayNames_.bottom = dayNames_.top + QFontMetrics(font()).height() + 6;
  dates_.left = 2;
  dates_.top = dayNames_.bottom;
  const int buttonHeight = navigation_.bottom - navigation_.top;
  btnPrev_->setGeometry(1, 1, btnPrev_->width(), buttonHeight);
  btnNext_->setGeometry(btnNext_->x(), 1, btnNext_->width(), buttonHeight);
  cbxMonth_->setGeometry(btnPrev_->width() + navigation_.left + 1, navigation_.top + 1, cbxMonth_->width(),
                         monthHeight);
  txtYear_->setGeometry(txtYear_->x(), navigation_.top + 1, txtYear_->width(), monthHeight);
  // The cells are about to move, so a pending paint of two cells no longer fits.
  repaintTwoDays_ = false;
  resizeLayout();
}

void Calendar::resizeLayout() {
  const int W = width();
  const int H = height();
  // The division drops the remainder: a width of 220 leaves 216 pixels, which gives cells 30 wide
  // and a grid of 210, with 6 pixels over at the right.
  const int grid = ((W - 2 * dates_.left) / 7) * 7;
  navigation_.right = navigation_.left + grid;
  dayNames_.right = dayNames_.left + W;
  currentDay_.left = 1;
  currentDay_.right = dayNames_.right;
  currentDay_.bottom = H;
  currentDay_.top = H - (QFontMetrics(font()).height() + 6);
  dates_.right = dates_.left + grid;
  dates_.bottom = currentDay_.top;
  cellWidth_ = std::max(0, (W - 2 * dates_.left) / 7);
  // Six rows are needed because a month of 31 days whose first is at position 6 takes up 36 cells,
  // one more than five rows hold. A control too small for the sheet gets cells of size 0, which
  // HitTest checks before it divides.
  cellHeight_ = std::max(0, (dates_.bottom - dates_.top) / 6);
  btnNext_->move(W - (btnNext_->width() + 1), btnNext_->y());

  // Too narrow for both buttons, the year box and a small gap: the month list and year box are
  // hidden and their places stay as they were.
  if (ShowIterrationButtons_ && btnNext_->width() + btnPrev_->width() + txtYear_->width() + 10 >= grid) {
    hidingHeader_ = true;
    cbxMonth_->hide();
    txtYear_->hide();
    hidingHeader_ = false;
    return;
  }
  // An earlier, narrower size may have hidden them.
  showHeaderControls();
  int monthLeft = 0, yearLeft = 0;
  if (ShowIterrationButtons_) {
    monthLeft = btnPrev_->width() + navigation_.left + 1;
    yearLeft = btnNext_->x() - txtYear_->width() - 1;
  } else {
    monthLeft = navigation_.left + 1;
    yearLeft = navigation_.right - txtYear_->width() - 1;
  }
  txtYear_->move(yearLeft, txtYear_->y());
  // The month list takes the room left of the year box, and none when the two would overlap.
  cbxMonth_->setGeometry(monthLeft, cbxMonth_->y(), std::max(0, yearLeft - monthLeft), cbxMonth_->height());
}

void Calendar::showHeaderControls() {
  cbxMonth_->setVisible(!MonthReadOnly_);
  txtYear_->setVisible(!YearReadOnly_);
}

void Calendar::applyDesign() {
  // Other designs leave background_ at the colour it had.
  if (Design_ == calNormal || Design_ == calWindows2000) background_ = canvas::translateColor(BackColor_);
}

void Calendar::resizeEvent(QResizeEvent* event) {
  Control::resizeEvent(event);
  resizeLayout();
}

// ---------------------------------------------------------------------------
// Painting

void Calendar::paintEvent(QPaintEvent* event) {
  CalendarPainter painter(*this, this);
  bool twoCells = false;
  if (repaintTwoDays_) {
    // Only a paint that asks for nothing beyond the two cells is served by
    // them; anything larger (the control shown again, uncovered) needs the
    // whole sheet.
    const QRegion cells = QRegion(cellRect(repaintPair_.first)) + QRegion(cellRect(repaintPair_.second));
    twoCells = (event->region() - cells).isEmpty();
    // Cleared whether or not the shortcut was used, so a later paint covers the whole sheet unless
    // SetDate asks for two cells again.
    repaintTwoDays_ = false;
  }
  if (twoCells) {
    ++activity_.twoCellPaints;
    painter.paintTwoDays(repaintPair_.first, repaintPair_.second);
  } else {
    ++activity_.fullPaints;
    painter.paintFull();
  }
  // The focus box itself lies outside the visible area, so the sheet shows the focus in its place.
  if (ctlFocus_->hasFocus()) painter.drawFocusRect();
}

void Calendar::Refresh() {
  update();
}

void Calendar::RefreshDisplay() {
  // A pending two-cell paint is dropped, so the whole sheet is drawn.
  repaintTwoDays_ = false;
  update();
}

void Calendar::UpdateDayMarkers() {
  if (MarkDays_ == marknone) return;
  // The old marks go before the read, so that a read that fails does not leave another month's
  // marks on the sheet.
  marked_.reset();
  ++activity_.markerQueries;
  marked_ = readMarkedDays(DatabaseName_.toString(), MarkDays_, Year_, Month_);
}

// ---------------------------------------------------------------------------
// Date changes

void Calendar::SetDate(int& day, int month, int year) {
  // The members stay unchanged until the numbers form a date, the host has not cancelled in
  // WillChangeDate and canPropertyChange has agreed. A cancel ends quietly, while the other two
  // raise an error.
  automation::runOperation(this, [&] {
    const std::optional<QDate> requested = dateFromNumbers(year, month, day);
    if (!requested) throw AutomationError(AutomationError::kInvalidProcedureCall);
    bool cancel = false;
    // The host may destroy the calendar in its answer: the change ends there.
    automation::emitToHost(this, &Calendar::WillChangeDate, automation::toOleDate(*requested), cancel);
    if (cancel) return;
    const QDate oldDate = selectedDate();
    if (!canPropertyChange(QStringLiteral("Value")))
      resLoader_->RaiseUserError(common::ResLoader::kObjectErrorBase + common::ResLoader::kValueRefused,
                                 {QStringLiteral("Value")});
    // Going from 31 January to a February of 28 days selects the 28th. day is a reference, so the
    // caller sees the lowered value.
    if (day > DaysInMonth(month, year)) day = DaysInMonth(month, year);

    QRegion pending;
    // Within a month two cells change, the old day's and the new one's. The old cell is taken
    // before Day_ is overwritten, and the pair tells paintEvent what it may limit itself to.
    if (year == Year_ && month == Month_) {
      pending = QRegion(cellRect(Day_)) + QRegion(cellRect(day));
      repaintPair_ = {Day_, day};
      repaintTwoDays_ = true;
      Day_ = day;
    } else {
      // Setting the list and the box fires their signals; without the flag monthChosen would start
      // a second date change inside this one.
      suppressEvents_ = true;
      if (month != cbxMonth_->currentIndex() + 1) cbxMonth_->setCurrentIndex(month - 1);
      if (leadingNumber(txtYear_->text()) != year) txtYear_->setText(QString::number(year));
      suppressEvents_ = false;
      Day_ = day;
      Month_ = month;
      Year_ = year;
      pending = QRegion(dateAreaRect());
      // The header labels of read-only month and year show the month too.
      if (MonthReadOnly_ || YearReadOnly_) pending += areaRect(navigation_);
      // Reads the marks for Month_ and Year_, so it has to follow their assignment.
      UpdateDayMarkers();
    }
    if (isVisible()) {
      // repaint draws at once, so the new day is on the screen before the host hears of the change
      // and possibly starts long work. A hidden calendar is just marked for its next paint.
      repaint(pending);
    } else {
      update(pending);
    }
    // The host may destroy the calendar in its answer to the change notice.
    markPropertyChanged(QStringLiteral("Value"));
    automation::emitToHost(this, &Calendar::DateChange,
                           oldDate.isValid() ? automation::toOleDate(oldDate) : 0.0,
                           automation::toOleDate(selectedDate()));
  });
}

void Calendar::setDateQuietly(int day, int month, int year) {
  try {
    SetDate(day, month, year);
  } catch (const AutomationError&) {
    // A refused change or numbers that form no date end the user's action.
  }
}

void Calendar::handleKey(int keyCode, int shift) {
  const QDate selected = selectedDate();
  // The three numbers may form no date, and then there is nothing to move from.
  if (!selected.isValid()) return;
  // Shift takes precedence over Ctrl when both are held: with the left and right arrows Shift
  // moves by a month and Ctrl by a year. QDate keeps to the end of a shorter month, so Shift and
  // left on 31 March gives the last day of February.
  const bool withShift = shift & kShiftFlag;
  const bool withCtrl = !withShift && (shift & kCtrlFlag);
  QDate target;
  switch (keyCode) {
    case kKeyLeft:
      target = withShift ? selected.addMonths(-1) : withCtrl ? selected.addYears(-1) : selected.addDays(-1);
      break;
    case kKeyRight:
      target = withShift ? selected.addMonths(1) : withCtrl ? selected.addYears(1) : selected.addDays(1);
      break;
    case kKeyUp:
      target = selected.addDays(-7);
      break;
    case kKeyDown:
      target = selected.addDays(7);
      break;
    case kKeyHome:
      // Home goes to the first of the shown month, with Ctrl to 1 January; End mirrors this with
      // the last day of the month or 31 December.
      setDateQuietly(1, withCtrl ? 1 : Month_, Year_);
      return;
    case kKeyEnd:
      if (withCtrl) {
        setDateQuietly(31, 12, Year_);
      } else {
        setDateQuietly(DaysInMonth(Month_, Year_), Month_, Year_);
      }
      return;
    default:
      return;
  }
  if (target.isValid()) setDateQuietly(target.day(), target.month(), target.year());
}

void Calendar::KeyDown(short KeyCode, short Shift) {
  handleKey(KeyCode, Shift);
}

void Calendar::stepMonth(int months) {
  // Counted before the date is read, so the step starts from the typed year: with June 2023 shown
  // and 2025 typed, the next button leads to July 2025.
  countTypedYear();
  const QDate selected = selectedDate();
  if (selected.isValid()) {
    const QDate target = selected.addMonths(months);
    setDateQuietly(target.day(), target.month(), target.year());
  }
  placeFocusOnSheet();
  automation::emitToHost(this, &Calendar::Click);
}

void Calendar::placeFocusOnSheet() {
  // The year typed into the box counts before the focus leaves it, here
  // rather than inside Qt's focus change.
  countTypedYear();
  if (!ctlFocus_->hasFocus()) ctlFocus_->setFocus(Qt::OtherFocusReason);
}

void Calendar::monthChosen(int index) {
  // An index below 0 means that no month is selected.
  if (suppressEvents_ || index < 0) return;
  // The list itself stays usable while the calendar is locked. Its choice is put back here, so the
  // call below asks for the month already shown.
  if (Locked_) {
    suppressEvents_ = true;
    cbxMonth_->setCurrentIndex(Month_ - 1);
    suppressEvents_ = false;
  }
  // Marks the time in which the host may answer from within the list's own signal; the destructor
  // reads it to decide whether the list has to outlive the calendar.
  monthBoxAnswering_ = true;
  setDateQuietly(Day_, cbxMonth_->currentIndex() + 1, Year_);
  automation::emitToHost(this, &Calendar::Click);
  monthBoxAnswering_ = false;
}

void Calendar::yearEntered() {
  // Set before the date change, because that runs host code and may move the focus; the same text
  // is then not counted a second time.
  yearCounted_ = true;
  yearLeaving_->disarm();
  setDateQuietly(Day_, Month_, leadingNumber(txtYear_->text()));
}

bool Calendar::yearPending() const {
  // A year is waiting if it was not counted yet, was not put there by the calendar itself and
  // differs from the shown one.
  return !yearCounted_ && !suppressEvents_ && leadingNumber(txtYear_->text()) != Year_;
}

void Calendar::countTypedYear() {
  if (yearPending()) {
    yearEntered();
    return;
  }
  // Nothing is waiting, so the watch has nothing to report.
  yearLeaving_->disarm();
}

void Calendar::yearTextChanged() {
  if (suppressEvents_) return;
  // Runs for each typed character and merely arms the watch, so the 202 on the way to 2025 is not
  // taken as a year.
  yearCounted_ = false;
  if (yearPending()) {
    yearLeaving_->arm();
  } else {
    yearLeaving_->disarm();
  }
}

void Calendar::GoToDate() {
  const std::optional<QString> prompt = common::loadres(640);
  const std::optional<QString> title = common::loadres(581);
  if (!prompt || !title) return;
  const QString proposal = automation::LocaleConventions::current().shortDate(selectedDate());
  const QString answer = ui::inputBox(*prompt, *title, proposal);
  // An empty answer, a bare number or a text that is no date leaves the selection as it is.
  if (const std::optional<QDate> date = typedDate(answer))
    setDateQuietly(date->day(), date->month(), date->year());
  RefreshDisplay();
}

// ---------------------------------------------------------------------------
// Mouse and the child controls

void Calendar::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  int area = calUnknownArea;
  double hit = 0.0;
  // Looked up before the typed year counts, since that may put another year on the sheet and move
  // the days to other cells.
  HitTest(point.x(), point.y(), area, hit);
  // The host may destroy the calendar in its answer to an event raised here.
  // A year typed into the box counts first; the day pressed is then the one
  // of the cell the user saw, in the year the count went to.
  const int yearShown = Year_;
  countTypedYear();
  switch (area) {
    case calDateArea: {
      // With 2023 shown and 2025 typed, a press on 14 June 2023 selects 14 June 2025. Without a
      // typed year the difference is 0.
      const QDate date = automation::oleToDate(hit).addYears(Year_ - yearShown);
      if (!Locked_ && date.isValid() && date != selectedDate())
        setDateQuietly(date.day(), date.month(), date.year());
      break;
    }
    case calcurrentdayarea: {
      const QDate today = QDate::currentDate();
      if (today != selectedDate()) setDateQuietly(today.day(), today.month(), today.year());
      break;
    }
    case calnavigationarea:
      GoToDate();
      automation::emitToHost(this, &Calendar::MonthNameClick);
      break;
    default:
      break;
  }
  placeFocusOnSheet();
}

void Calendar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  int area = calUnknownArea;
  double hit = 0.0;
  HitTest(point.x(), point.y(), area, hit);
  // The hand appears over the two areas where a press does something other than pick a day.
  if (area == calnavigationarea || area == calcurrentdayarea) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
}

void Calendar::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the calendar before the release is no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    automation::emitToHost(this, &Calendar::Click);
}

void Calendar::mouseDoubleClickEvent(QMouseEvent* event) {
  Q_UNUSED(event);
  // Qt's own handler would treat the second press as another mousePressEvent; leaving it out keeps
  // a double click from selecting twice.
  automation::emitToHost(this, &Calendar::DblClick);
}

void Calendar::setVisible(bool visible) {
  // A waiting year counts before the calendar is hidden, outside Qt's own hiding. When
  // runOperation reports false, the method returns without touching the calendar again.
  if (!visible && yearPending() && !automation::runOperation(this, [this] { countTypedYear(); })) return;
  Control::setVisible(visible);
}

bool Calendar::eventFilter(QObject* watched, QEvent* event) {
  return automation::guardEvent(this, event, [&] { return filterEvent(watched, event); });
}

bool Calendar::filterEvent(QObject* watched, QEvent* event) {
  // A key, a typed year or a click is answered by the host, which may destroy
  // the calendar (and the box the event was meant for) in its answer: the
  // event then counts as handled and goes no further.
  if (watched == ctlFocus_) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      handleKey(keyCodeOf(key->key()), shiftOf(key->modifiers()));
    } else if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
      // The focus frame appears or goes with the focus, and repainting the selected day's cell is
      // enough for that.
      update(cellRect(Day_));
    }
  } else if (watched == cbxMonth_) {
    // A press or a turn of the wheel on the month list: a year typed into
    // the box counts before the list acts (the leaving watch counted a
    // press already), and a press gives the list the focus.
    if (event->type() == QEvent::Wheel) countTypedYear();
    if (event->type() == QEvent::MouseButtonPress && cbxMonth_->isEnabled() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      cbxMonth_->setFocus(Qt::MouseFocusReason);
  } else if (watched == txtYear_) {
    switch (event->type()) {
      case QEvent::FocusIn:
        // With the old year selected, the first digit typed replaces it.
        txtYear_->selectAll();
        // Each time the box is left, a number in it that is not the shown
        // year counts.
        yearCounted_ = false;
        if (yearPending()) yearLeaving_->arm();
        break;
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
          // Enter asks for the year in the box even if it is the one shown. The key is then used
          // up, so that it does not also set off something in the surrounding window.
          if (!suppressEvents_) yearEntered();
          return true;
        }
        // Tab leaves the box: the typed year counts before Qt moves the
        // focus, so that a host that destroys the calendar in its answer
        // leaves no focus change running on its widgets (the key then goes
        // no further). Every other way of leaving the box is told by the
        // leaving watch.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) countTypedYear();
        break;
      }
      case QEvent::MouseButtonRelease:
        automation::emitToHost(this, &Calendar::Click);
        break;
      default:
        break;
    }
  }
  return Control::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Properties

void Calendar::storeColor(quint32& field, quint32 color, const char* key) {
  field = color;
  markPropertyChanged(QString::fromLatin1(key));
}

void Calendar::raiseRange(const char* property, int low, int high) const {
  // The property setters use the value right after calling this, so the error has to leave the
  // setter; returning normally would let a wrong value through.
  resLoader_->RaiseUserError(common::ResLoader::kObjectErrorBase + common::ResLoader::kValueOutOfRange,
                             {QString::fromLatin1(property), low, high});
}

void Calendar::setLanguageDLL(const QString& name) {
  LanguageDLL_ = name;
  // Created before the texts are fetched, so that the tooltips come from the new language. A text
  // that is not found leaves the old tooltip.
  common::createLanguageComponent(name);
  if (const auto next = common::loadres(720)) btnNext_->setToolTip(*next);
  if (const auto previous = common::loadres(721)) btnPrev_->setToolTip(*previous);
}

QString Calendar::Version() const {
  return common::libraryVersion();
}

void Calendar::setDay(int value) {
  // The limit is that of the shown month: to get from 10 February to 31 March, Month has to be set
  // before Day.
  const int days = DaysInMonth(Month_, Year_);
  if (value < 1 || value > days) raiseRange("Day", 1, days);
  SetDate(value, Month_, Year_);
}

QVariant Calendar::CurrentDate() const {
  const QDate date = selectedDate();
  return date.isValid() ? QVariant(automation::toOleDate(date)) : QVariant();
}

void Calendar::setMonth(int value) {
  if (value < 1 || value > 12) raiseRange("Month", 1, 12);
  // A copy, because SetDate may lower the day through its reference; given Day_ itself, it would
  // overwrite the old day before working out which cell to repaint.
  int day = Day_;
  SetDate(day, value, Year_);
}

void Calendar::setYear(int value) {
  if (value < 100 || value > 9999) raiseRange("Year", 100, 9999);
  int day = Day_;
  SetDate(day, Month_, value);
}

QVariant Calendar::value() const {
  return CurrentDate();
}

void Calendar::setValue(const QVariant& date) {
  const QDate day = automation::oleToDate(automation::cDate(date).orThrow());
  if (!day.isValid()) throw AutomationError(AutomationError::kInvalidPropertyValue);
  int d = day.day();
  SetDate(d, day.month(), day.year());
}

void Calendar::setDayNameFont(const QFont& font) {
  DayNameFont_ = font;
  update();
}

void Calendar::setStartOfWeek(int value) {
  if (value < 0 || value > 7) raiseRange("StartOfWeek", 0, 7);
  StartOfWeek_ = value;
  update();
}

void Calendar::setDayNameFormat(int value) {
  if (value < 0 || value > 2) raiseRange("DayNameFormat", 0, 2);
  DayNameFormat_ = value;
  // The stored names depend on the format, so they are rebuilt before the repaint.
  LoadDayNames();
  update();
}

void Calendar::setShowIterrationButtons(bool on) {
  if (on == ShowIterrationButtons_) return;
  ShowIterrationButtons_ = on;
  btnPrev_->setVisible(on);
  btnNext_->setVisible(on);
  // The month list and year box move into the room of the hidden buttons, or back out of it.
  resizeLayout();
}

void Calendar::setMonthReadOnly(bool on) {
  if (on == MonthReadOnly_) return;
  MonthReadOnly_ = on;
  cbxMonth_->setVisible(!on);
}

void Calendar::setYearReadOnly(bool on) {
  if (on == YearReadOnly_) return;
  // A year typed into the box counts before the box goes.
  automation::runOperation(this, [&] {
    if (on) countTypedYear();
    YearReadOnly_ = on;
    txtYear_->setVisible(!on);
  });
}

void Calendar::setLocked(bool on) {
  Locked_ = on;
  // The month list is not disabled here; monthChosen puts a choice made in it back while Locked_
  // is set.
  txtYear_->setReadOnly(on);
  btnPrev_->setEnabled(!on);
  btnNext_->setEnabled(!on);
}

void Calendar::setDayColor(quint32 color) {
  DayColor_ = color;
  update();
}

void Calendar::setDayNameColor(quint32 color) {
  DayNameColor_ = color;
  update();
}

void Calendar::setBackColor(quint32 color) {
  BackColor_ = color;
  // BackColor_ keeps the colour as given, and applyDesign translates it into the one that is
  // painted.
  applyDesign();
  update();
  markPropertyChanged(QStringLiteral("BackColor"));
}

void Calendar::setBackStyle(short value) {
  BackStyle_ = value;
  markPropertyChanged(QStringLiteral("BackStyle"));
}

void Calendar::applyDefaultFontName(const QString& name) {
  QFont controlFont = font();
  controlFont.setFamily(name);
  // Calls the base class because the calendar's own setFont would also lay out the areas again and
  // announce a change of Font. Just the family is replaced, so sizes and the bold day names stay.
  QWidget::setFont(controlFont);
  DayFont_.setFamily(name);
  DayNameFont_.setFamily(name);
  QFont monthFont = cbxMonth_->font();
  monthFont.setFamily(name);
  cbxMonth_->setFont(monthFont);
  QFont yearFont = txtYear_->font();
  yearFont.setFamily(name);
  txtYear_->setFont(yearFont);
}

void Calendar::setDefaultFontName(const QString& name) {
  DefaultFontName_ = name;
  applyDefaultFontName(name);
  markPropertyChanged(QStringLiteral("DefaultFontName"));
}

void Calendar::setBorderStyle(short value) {
  BorderStyle_ = value;
  markPropertyChanged(QStringLiteral("BorderStyle"));
}

void Calendar::setFont(const QFont& newFont) {
  QWidget::setFont(newFont);
  // The font sizes the weekday row and the footer.
  startUpLayout();
  markPropertyChanged(QStringLiteral("Font"));
}

void Calendar::setForeColor(quint32 color) {
  storeColor(ForeColor_, color, "ForeColor");
}

void Calendar::setPicture(const QPixmap& picture) {
  Picture_ = picture;
  markPropertyChanged(QStringLiteral("Picture"));
}

void Calendar::setThreeDFaceColor(quint32 color) {
  storeColor(ThreeDFaceColor_, color, "ThreeDFaceColor");
}

void Calendar::setThreeDHighlightColor(quint32 color) {
  storeColor(ThreeDHighlightColor_, color, "ThreeDHighlightColor");
}

void Calendar::setDayFont(const QFont& font) {
  DayFont_ = font;
  update();
}

void Calendar::setThreeDShadowColor(quint32 color) {
  storeColor(ThreeDShadowColor_, color, "ThreeDShadowColor");
}

void Calendar::setAppearance(short value) {
  Appearance_ = value;
  markPropertyChanged(QStringLiteral("Appearance"));
}

void Calendar::setDesign(int value) {
  Design_ = value;
  applyDesign();
  update();
  markPropertyChanged(QStringLiteral("Design"));
}

void Calendar::setMarkDays(int kind) {
  automation::runOperation(this, [&] {
    // Changes the kind and the entry colour, not the marks themselves. Those are read by
    // UpdateDayMarkers, which runs on a change of month or year or when the host calls it.
    MarkDays_ = kind;
    markPropertyChanged(QStringLiteral("MarkDays"));
    switch (kind) {
      case markall:
        colorMarkEntries_ = 0xFF0000;
        break;
      case markdoctor:
        colorMarkEntries_ = colorMarkDoctor_;
        break;
      case markglucose:
        colorMarkEntries_ = colorMarkGlucose_;
        break;
      case markinsulin:
        colorMarkEntries_ = colorMarkInsulin_;
        break;
      case markIntakes:
        colorMarkEntries_ = colorMarkIntakes_;
        break;
      case markPressure:
        colorMarkEntries_ = colorMarkPressure_;
        break;
      case markmedicaldata:
        colorMarkEntries_ = colorMarkMedicalData_;
        break;
      case markotherdata:
        colorMarkEntries_ = colorMarkOtherData_;
        break;
      default:
        break;
    }
  });
}

void Calendar::setDatabaseName(const QVariant& name) {
  DatabaseName_ = name;
  markPropertyChanged(QStringLiteral("DatabaseName"));
}

QString Calendar::DBPW() const {
  // Kept in the library's shared state rather than in this control, so setting it on one calendar
  // changes what the others return too.
  return common::library().sDBPassword;
}

void Calendar::setDBPW(const QString& password) {
  common::library().sDBPassword = password;
}

bool Calendar::DayBold(int DayNumber) const {
  if (DayNumber < 1 || DayNumber > 31)
    throw AutomationError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
  // A day has three states: 0 follows DayFont_, 1 is on and -1 is off. The array is indexed by the
  // day number itself, hence the range check before it.
  return dayBold_[DayNumber] == 0 ? DayFont_.bold() : dayBold_[DayNumber] > 0;
}

void Calendar::setDayBold(int DayNumber, const QVariant& flag) {
  if (DayNumber < 1 || DayNumber > 31)
    throw AutomationError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
  // Off is stored as -1 and not as 0, so a day can be plain although DayFont_ is bold. Once set, a
  // day no longer follows the font.
  dayBold_[DayNumber] = isTrue(flag) ? 1 : -1;
}

bool Calendar::DayItalic(int DayNumber) const {
  if (DayNumber < 1 || DayNumber > 31)
    throw AutomationError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
  // Same three states as for bold, with the slant of DayFont_ as the default.
  return dayItalic_[DayNumber] == 0 ? DayFont_.italic() : dayItalic_[DayNumber] > 0;
}

void Calendar::setDayItalic(int DayNumber, const QVariant& flag) {
  if (DayNumber < 1 || DayNumber > 31)
    throw AutomationError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
  dayItalic_[DayNumber] = isTrue(flag) ? 1 : -1;
}

}  // namespace zevaro::diary
