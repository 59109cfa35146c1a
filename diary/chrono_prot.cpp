/*
 * Lists a patient's diary entries as a read-only protocol in a grid and offers it to an automation
 * host as a control. RefreshData reads the rows for the chosen file, period and kinds into rows_,
 * and the grid then asks back for bookmarks, texts and styles by way of the unbound and style
 * methods. These all find their row through RowFromBookmark, which trusts rowCount_ never to
 * exceed the size of rows_. Host events can run foreign code in the middle of a method, so state
 * is put in order before they are raised. Some settings live in shared library or patient state
 * rather than in the control.
 */
#include "diary/chrono_prot.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <cmath>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/text_routines.h"
#include "database/event_names.h"
#include "database/patient_reads.h"
#include "database/patient_settings.h"
#include "diary/calendar_dates.h"
#include "diary/protocol_pictures.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/canvas/ole_color.h"
#include "platform/grid/unbound_grid.h"

namespace zevaro::diary {

ZEVARO_REGISTER_CONTROL(ChronoProt, "ChronoProt");

namespace {

// A twip is 1/1440 inch, so 15 to the pixel holds for 96 pixels to the inch.
constexpr int kTwipsPerPixel = 15;
constexpr int kPictureTwips = 240;  // the kind pictures are 240 twips square
constexpr int kLockPictureTwips = 240;
// InitGrid makes five columns: 0 to 2 carry text, and these last two carry pictures drawn by
// cellStyle.
constexpr int kKindPictureColumn = 3;
constexpr int kLockPictureColumn = 4;

}  // namespace

// Wires up an empty grid; its columns are made later, by the first load or when a language library
// is set.
ChronoProt::ChronoProt(QWidget* parent) : Control(parent) {
  grid_ = new grid::UnboundGrid(this);
  // The grid stores no cells of its own and calls this object for them, so rows_ stays the one
  // copy of the listing.
  grid_->setRowSource(this);
  grid_->setAllowAddNew(false);
  grid_->setAllowUpdate(false);
  grid_->setAllowDelete(false);
  grid_->setGeometry(rect());
  // The listing is read-only: every cell edit is refused.
  connect(grid_, &grid::UnboundGrid::beforeColumnEdit, this, [](int, int, bool* cancel) { *cancel = true; });
  connect(grid_, &grid::UnboundGrid::fetchRowStyle, this,
          [this](int, const QVariant& bookmark, grid::CellStyle* style) { rowStyle(bookmark, style); });
  connect(grid_, &grid::UnboundGrid::fetchCellStyle, this,
          [this](int, int, const QVariant& bookmark, int column, grid::CellStyle* style) {
            cellStyle(bookmark, column, style);
          });
  connect(grid_, &grid::UnboundGrid::rowColChange, this, [this](const QVariant&, int) { rowChanged(); });
  connect(grid_, &grid::UnboundGrid::doubleClick, this, [this] { editCurrent(true); });
  connect(grid_, &grid::UnboundGrid::mouseUp, this, [this](int button, int, double x, double y) {
    // The menu is made by buildMenu at the end of the constructor; the pointer is read only when
    // the click comes. The grid reports the position in its own coordinates, while popup wants
    // those of the screen.
    if (button == 2) menu_->popup(grid_->mapToGlobal(QPoint(int(x), int(y))));
  });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int) {
    // Whichever heading is clicked, the host gets the same event without the column's number.
    automation::guardedSlot(this, [&] { automation::emitToHost(this, &ChronoProt::ConfigureColumns); });
  });
  buildMenu();
}

ChronoProt::~ChronoProt() = default;

const automation::DispatchTable* ChronoProt::dispatchTable() const {
  // Built once and shared by all instances. Automation hosts may bind to a member by its number
  // alone, so a number must keep its member and not be used again for another. The cast on the
  // font's id is there because the literal is too large for a signed 32-bit value and braces
  // refuse the narrowing; it becomes -512.
  static const automation::DispatchTable table{
      {0x68030039, "LanguageDLL"},
      {0x68030038, "ForeColor"},
      {0x68030037, "Enabled"},
      {static_cast<qint32>(0xFFFFFE00), "Font"},
      {0x68030036, "fontname"},
      {0x68030035, "DBPW"},
      {0x68030034, "DatabaseName"},
      {0x68030033, "ShowInsulin2"},
      {0x68030032, "ShowInsulinRapid"},
      {0x68030031, "datefrom"},
      {0x68030030, "DateUntil"},
      {0x6803002F, "TimeFrom"},
      {0x6803002E, "TimeUntil"},
      {0x6803002D, "PatientID"},
      {0x6803002C, "colorBGTarget"},
      {0x6803002B, "colorWeekend"},
      {0x6803002A, "colorBGHyper"},
      {0x68030029, "colorBGHypo"},
      {0x68030028, "colorInsulin1"},
      {0x68030027, "colorInsulin2"},
      {0x68030026, "colorInsulinRapid"},
      {0x68030025, "colorIntakes"},
      {0x68030024, "DisplayCellPictures"},
      {0x68030023, "BackColor"},
      {0x68030022, "BackStyle"},
      {0x68030021, "BorderStyle"},
      {0x68030020, "SelectedBackColor"},
      {0x6803001F, "SelectedForeColor"},
      {0x6803001E, "bgUnit"},
      {0x6803001D, "bgHyper"},
      {0x6803001C, "bgHypo"},
      {0x6803001B, "REGROOT"},
      {0x6803001A, "Criteria"},
      {0x68030019, "Days"},
      {0x68030018, "ShowMarquee"},
      {0x68030017, "ShowGlucose"},
      {0x68030016, "ShowGlucoseCont"},
      {0x68030015, "ShowInsulin1"},
      {0x68030014, "ShowIntakes"},
      {0x68030013, "ShowActivities"},
      {0x68030012, "ShowMedicalData"},
      {0x68030011, "ShowPressure"},
      {0x68030010, "ShowDoctor"},
      {0x6803000F, "colorDaySeparator"},
      {0x6803000E, "MultiLine"},
      {0x6803000D, "CurrentDate"},
      {0x6803000C, "AllowDelete"},
      {0x6803000B, "AllowEdit"},
      {0x6803000A, "AllowAddNew"},
      {0x68030009, "AllowCustomize"},
      {0x68030008, "ConfirmDelete"},
      {0x68030007, "AllowAddBG"},
      {0x68030006, "AllowAddInsulin"},
      {0x68030005, "AllowAddIntakes"},
      {0x68030004, "AllowAddSport"},
      {0x68030003, "AllowAddPressure"},
      {0x68030002, "AllowAddMedical"},
      {0x68030001, "LockImportedData"},
      {0x68030000, "UserEventList"},
      {0x6003003A, "Refresh"},
      {0x6003003B, "RefreshData"},
  };
  return &table;
}

void ChronoProt::resizeEvent(QResizeEvent* event) {
  Control::resizeEvent(event);
  grid_->setGeometry(0, 0, event->size().width(), event->size().height());
}

// ---------------------------------------------------------------------------
// Loading the listing

void ChronoProt::setStatusText(const QString& text) {
  // Stored before the event goes out, so the member already holds the new text while the host
  // answers.
  statusText_ = text;
  automation::emitToHost(this, &ChronoProt::StatusChanged, statusText_);
}

void ChronoProt::RefreshData() {
  automation::runOperation(this, automation::Work::rows, [&] {
    // Rows and count are emptied before the host is first told anything. If the grid asks for
    // cells during the host's answer, RowFromBookmark finds no row instead of a stale one.
    rows_.clear();
    rowCount_ = 0;
    const QString what = common::loadres(3101).value_or(QString());
    // The host may destroy the protocol in its answer to the status: the load
    // ends there.
    setStatusText(common::loadres(2003, {what}).value_or(QString()));

    // The host's selection, or the one listed while the user acts on the rows
    // (a load the host calls in its answer to the action's events reads the
    // host's).
    const bool again = actingOnListed_ && !listedFrom_.empty() && !automation::inHostsCall();
    // File, dates and times all follow the same flag, so a reload never mixes the host's new
    // choice with the listed one. The kinds, the day filter and the unit are taken from the
    // properties in both cases.
    const database::EntryFile file = again ? listedFrom_ : database::EntryFile::named(DatabaseName_);
    const automation::OleDate from = again ? listedDateFrom_ : datefrom_;
    const automation::OleDate until = again ? listedDateUntil_ : DateUntil_;
    const automation::OleDate timeFrom = again ? listedTimeFrom_ : TimeFrom_;
    const automation::OleDate timeUntil = again ? listedTimeUntil_ : TimeUntil_;
    // A named local, so it lives until the operation ends and covers both the event names and the
    // protocol read.
    const database::PasswordOfFile password(file);
    common::readCustomEventNames(file.path);
    // Both masks hold nine flags in the same order of kinds, which has to be kept. The second
    // narrows a kind further, and only its first place, for glucose, depends on a setting.
    const qint16 kindMask =
        common::SetBit(ShowGlucose_, ShowInsulin1_, ShowInsulin2_, ShowInsulinRapid_, ShowIntakes_,
                       ShowActivities_, ShowDoctor_, ShowPressure_, ShowMedicalData_);
    const qint16 secondMask =
        common::SetBit(ShowGlucoseCont_, true, true, true, true, true, true, true, true);
    // A day filter that does not convert to text counts as an empty one.
    const QString days = automation::cStr(Days_).valueOr(QString());
    const qint32 read = database::db_GetProtocol(file.path, bgUnit_, from, until, timeFrom, timeUntil, rows_,
                                                 days, kindMask, secondMask);
    // -1: the file could not be read (it does not open, a refused query, a
    // damaged page).
    const bool readFailed = read < 0;
    // Remembers what this listing was read with. The host may set other dates or another file
    // before the user acts on a row, and the reload after that action must show the same listing
    // again.
    listedFrom_ = database::EntryFile::afterRead(file.path, !readFailed);
    listedDateFrom_ = from;
    listedDateUntil_ = until;
    listedTimeFrom_ = timeFrom;
    listedTimeUntil_ = timeUntil;
    listedSeveralDays_ = from != until;
    // A failed read, -1, becomes 0, and a count above the rows delivered is cut to their number.
    // Later code indexes rows_ after checking against rowCount_ alone. The closing rows are then
    // left out by lowering the count but stay in rows_: 12 rows with 2 closing ones give rowCount_
    // 10 and a size of 12.
    rowCount_ = std::clamp<qint32>(read, 0, static_cast<qint32>(rows_.size()));
    // The read ends with closing rows that carry no date (an empty heading and
    // an empty entry): they are no entries of the patient and are not listed.
    while (rowCount_ > 0 && rows_[static_cast<size_t>(rowCount_ - 1)].sDate.isEmpty()) --rowCount_;
    // An unread file is said, never shown as a protocol without entries.
    setStatusText(readFailed ? common::entriesNotRead() : QString());

    // Done for the first load only: InitGrid removes and remakes the columns, which would undo
    // widths the user has set since.
    if (!gridBuilt_) {
      InitGrid();
      // The host may destroy the protocol in its answer to a change notice of
      // the grid's settings.
      gridBuilt_ = true;
    }
    // Comes after rowCount_ is final, because the grid's questions are answered from it.
    grid_->rebind();
    grid_->setApproxCount(rowCount_);
    // An empty listing has no row 0 to go to.
    if (rowCount_ > 0) {
      grid_->setRow(0);
      grid_->scrollToTop();
    }
    // Set after the move to the first row, since that move can run rowChanged, which sets the date
    // of the row. A fresh listing starts at the first day of its period, even when the first entry
    // is later.
    CurrentDate_ = from;
    unsetCursor();
    grid_->setFocus(Qt::OtherFocusReason);
  });
}

// Measured in the grid's present font: a text 100 pixels wide gives 1500 twips.
int ChronoProt::textWidthTwips(const QString& text) const {
  return QFontMetrics(grid_->font()).horizontalAdvance(text) * kTwipsPerPixel;
}

// Builds the columns from nothing, so it may be run again, as it is after a change of language. It
// reads the current properties and captions, which therefore have to be set before.
void ChronoProt::InitGrid() {
  grid_->removeAllColumns();
  grid_->setBackColor(BackColor_);
  grid_->setBorderStyle(0);
  grid_->setColumnCount(5);
  const QString captions[3] = {common::loadres(1014).value_or(QString()),
                               common::loadres(1029).value_or(QString()),
                               common::loadres(1028).value_or(QString())};
  for (int column = 0; column < 3; ++column) grid_->setColumnCaption(column, captions[column]);
  // The widths come from long sample texts measured in the grid's font, so they fit typical
  // entries and do not depend on the rows loaded.
  grid_->setColumnWidthTwips(0, textWidthTwips(QStringLiteral("Donnerstag, den 20.08.1999")));
  grid_->setColumnWidthTwips(1, textWidthTwips(QStringLiteral("Insulin Actraphane 30/70 4,0 IE")));
  // Multiplied before dividing, since 12 / 10 alone would be 1 in whole numbers: 240 * 12 / 10 is
  // 288, and the lock column gets 360.
  grid_->setColumnWidthTwips(kKindPictureColumn, kPictureTwips * 12 / 10);
  grid_->setColumnWidthTwips(kLockPictureColumn, kLockPictureTwips * 15 / 10);
  grid_->setColumnVisible(kKindPictureColumn, DisplayCellPictures_);
  grid_->setColumnVisible(kLockPictureColumn, LockImportedData_);
  // Asks the grid to fetch styles for the picture cells, and below for whole rows; cellStyle and
  // rowStyle give the answers.
  grid_->setColumnFetchStyle(kKindPictureColumn, true);
  grid_->setColumnFetchStyle(kLockPictureColumn, true);
  grid_->setFetchRowStyle(true);
  grid_->setMarqueeStyle(4);
  grid_->setRecordSelectors(false);
  grid_->setBookmark(QVariant());
  // Sets the present value again for the sake of its side effects: row height, wrapping and the
  // picture column are applied to the new columns, and the host gets a change notice.
  setMultiLine(MultiLine_);
  grid_->rebind();
  gridBuilt_ = true;
}

void ChronoProt::applyRowHeightMode() {
  if (MultiLine_) {
    // Two picture heights, 480 twips or 32 pixels, leave room for the second line of a cell.
    grid_->setRowHeightTwips(2 * kPictureTwips);
  } else {
    const int textHeight = QFontMetrics(grid_->font()).boundingRect(QStringLiteral("XX")).height();
    // A line of text plus 30 percent: a height of 16 pixels gives 1.3 * 16 * 15 = 312 twips.
    grid_->setRowHeightTwips(static_cast<int>(std::lround(1.3 * textHeight * kTwipsPerPixel)));
  }
  grid_->setWrapCellText(MultiLine_);
  // The mode can be set before InitGrid has made the columns, so the column is touched only when
  // it exists.
  if (grid_->columnCount() > kKindPictureColumn)
    grid_->setColumnVisible(kKindPictureColumn, DisplayCellPictures_);
}

// ---------------------------------------------------------------------------
// Answers to the grid

qint32 ChronoProt::RowFromBookmark(const QVariant& bookmark, qint32 offset) const {
  // Turns a bookmark and an offset into an index of rows_, or kNoRow when that falls outside the
  // listing. The sum is kept in 64 bits so that a large number plus the offset is not cut to a
  // false but valid row before the range check.
  qint64 row = 0;
  if (bookmark.isNull() || !bookmark.isValid()) {
    // Without a bookmark the count starts just outside the listing: with 10 rows, offset 1 is row
    // 0 and offset -1 is row 9. Offset 0 gives -1 and so no row.
    row = offset < 0 ? qint64(rowCount_) + offset : qint64(offset) - 1;
  } else {
    // The number at the start of the bookmark's text, 0 when it has none.
    const QString text = bookmark.toString().trimmed();
    qsizetype digits = 0;
    // A minus sign counts only in first place. The text "7 x" with offset 2 gives row 9, and a
    // lone "-" does not convert and counts as 0.
    while (digits < text.size() && (text.at(digits).isDigit() || (digits == 0 && text.at(0) == u'-')))
      ++digits;
    bool ok = false;
    const qint64 base = text.left(digits).toLongLong(&ok);
    row = (ok ? base : 0) + offset;
  }
  if (row < 0 || row >= rowCount_) return kNoRow;
  return static_cast<qint32>(row);
}

QVariant ChronoProt::GetRelativeBookmark(const QVariant& bookmark, qint32 offset) const {
  // Stepping past either end gives an invalid bookmark, which tells the grid that there is no
  // further row.
  const qint32 row = RowFromBookmark(bookmark, offset);
  if (row == kNoRow) return QVariant();
  return BookmarkFromRow(row);
}

QVariant ChronoProt::GetCellText(const QVariant& bookmark, int column) const {
  const qint32 index = RowFromBookmark(bookmark, 0);
  if (index == kNoRow) return QVariant();
  const database::ProtocolRow& row = rows_[static_cast<std::size_t>(index)];
  QString text;
  // Kind -1 is a heading between the entries: its text stands in the first column and the others
  // stay empty.
  if (row.iKind == -1) {
    if (column != 0) return QVariant();
    text = row.sEntry;
  } else {
    switch (column) {
      case 0:
        text = row.sTime;
        // An entry tied to an event gets the event's name in brackets on a second line. The name
        // is looked up for the file that was listed, not for the DatabaseName_ the host may have
        // set since.
        if (row.event > 0)
          text += u'\r' + QStringLiteral("(") + common::eventText(row.event, listedFrom_.path) +
                  QStringLiteral(")");
        break;
      case 1:
        text = row.sEntry;
        break;
      case 2:
        text = row.comment;
        break;
      default:
        return QVariant();
    }
  }
  // In single-line mode the line breaks become spaces, so a time and its event read "08:00
  // (name)". In multi-line mode they stay, and unboundReadData turns them into line feeds.
  if (!MultiLine_) common::replace(text, QStringLiteral("\r"), QStringLiteral(" "));
  return text;
}

void ChronoProt::unboundReadData(const QVariant& bookmark, int column, QVariant& value) {
  value = GetCellText(bookmark, column);
  // The grid breaks lines at line feeds; the texts carry carriage returns.
  if (MultiLine_ && value.isValid()) value = value.toString().replace(u'\r', u'\n');
}

// The listing is changed only through the edit dialogs and the delete
// command: the grid's own change requests are refused.
void ChronoProt::unboundWriteData(QVariant& bookmark, int, const QVariant&) {
  bookmark = QVariant();
}

void ChronoProt::unboundAddData(QVariant& bookmark, int, const QVariant&) {
  bookmark = QVariant();
}

void ChronoProt::unboundDeleteRow(QVariant& bookmark) {
  bookmark = QVariant();
}

void ChronoProt::unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                            int& approximatePosition) {
  bookmark = GetRelativeBookmark(start, offset);
  // The position is worked out from the bookmark just found; when there is none, the grid's own
  // value is left alone.
  if (!bookmark.isNull()) approximatePosition = RowFromBookmark(bookmark, 0);
}

void ChronoProt::rowStyle(const QVariant& bookmark, grid::CellStyle* style) const {
  const qint32 index = RowFromBookmark(bookmark, 0);
  if (index == kNoRow || style == nullptr) return;
  const database::ProtocolRow& row = rows_[static_cast<std::size_t>(index)];
  // A heading takes the separator look and returns at once, so it keeps that colour even when its
  // day falls on a weekend.
  if (row.iKind == -1) {
    style->backColor = canvas::toQColor(colorDaySeparator_);
    style->fontName = QStringLiteral("arial");
    style->bold = true;
    return;
  }
  const auto day = automation::cDate(row.sDate);
  // A row whose date does not convert keeps the grid's ordinary style.
  if (!day.ok()) return;
  const int weekday = sundayBasedWeekday(automation::oleToDate(day.value()));
  // Weekdays count from Sunday, so 1 and 7 are the weekend: Qt's Saturday, 6, becomes 7 and its
  // Sunday, 7, becomes 1.
  if (weekday == 1 || weekday == 7) style->backColor = canvas::toQColor(colorWeekend_);
}

void ChronoProt::cellStyle(const QVariant& bookmark, int column, grid::CellStyle* style) const {
  const qint32 index = RowFromBookmark(bookmark, 0);
  if (index == kNoRow || style == nullptr) return;
  const database::ProtocolRow& row = rows_[static_cast<std::size_t>(index)];
  if (column == kKindPictureColumn) {
    // Headings get an empty picture explicitly, so that no picture already in the style is shown
    // on them.
    style->foregroundPicture = row.iKind == -1 ? QPixmap() : kindPicture(row.iKind);
  } else if (column == kLockPictureColumn) {
    // An entry not made by hand counts as imported. It shows the lock only while locking is
    // switched on; headings never do.
    const bool imported = row.iKind != -1 && !row.bManual;
    style->foregroundPicture = LockImportedData_ && imported ? lockPicture() : QPixmap();
  }
}

void ChronoProt::rowChanged() {
  const database::ProtocolRow* row = currentRow();
  if (row != nullptr) {
    if (row->iKind == -1) {
      grid::CellStyle selected = grid_->namedStyle(QStringLiteral("highlightrow"));
      selected.foreColor = QColor(Qt::black);
      grid_->setNamedStyle(QStringLiteral("highlightrow"), selected);
    }
    const auto day = automation::cDate(row->sDate);
    // A row without a usable date leaves CurrentDate_ as it was.
    if (day.ok() && !row->sDate.isEmpty()) CurrentDate_ = day.value();
  }
  // Runs without a current row as well, so the menu also follows the move to an empty listing.
  UpdateMenus();
}

// The pointer leads into rows_ and is good only until the next load clears them, so it must not be
// kept across RefreshData or an event that may cause one. `index` is written only when a row is
// found.
const database::ProtocolRow* ChronoProt::currentRow(qint32* index) const {
  const QVariant bookmark = grid_->bookmark();
  if (bookmark.isNull()) return nullptr;
  const qint32 row = RowFromBookmark(bookmark, 0);
  if (row == kNoRow) return nullptr;
  if (index != nullptr) *index = row;
  return &rows_[static_cast<std::size_t>(row)];
}

// ---------------------------------------------------------------------------
// Properties with side effects

automation::OleDate ChronoProt::dateArgument(const QVariant& value) const {
  // A value that is no date raises an error to the caller, unlike setCurrentDate, which ignores
  // it.
  return automation::cDate(value).orThrow();
}

void ChronoProt::setLanguageDLL(const QString& name) {
  // The grid's set-up tells the host of its properties on its way.
  automation::runOperation(this, [&] {
    LanguageDLL_ = name;
    // The language comes first, because InitGrid takes its captions from the loaded texts.
    common::createLanguageComponent(name);
    InitGrid();
  });
}

void ChronoProt::setFont(const QFont& font) {
  Font_ = font;
  markPropertyChanged(QStringLiteral("Font"));
}

void ChronoProt::setfontname(const QString& name) {
  fontname_ = name;
  QFont gridFont = grid_->font();
  // Only the family changes; the size and style the grid already has are kept.
  gridFont.setFamily(name);
  grid_->setFont(gridFont);
  markPropertyChanged(QStringLiteral("FontName"));
}

QString ChronoProt::DBPW() const {
  // The password is held in the library's shared state and not in the control, so setting it here
  // changes it for whatever else reads that state.
  return common::library().sDBPassword;
}

void ChronoProt::setDBPW(const QString& password) {
  common::library().sDBPassword = password;
}

void ChronoProt::setBackColor(quint32 color) {
  // The colour is kept as the host gave it and translated only for the palette, so a system colour
  // reads back as one and not as a fixed shade.
  BackColor_ = color;
  QPalette own = palette();
  own.setColor(QPalette::Window, canvas::toQColor(canvas::translateColor(color)));
  setPalette(own);
  markPropertyChanged(QStringLiteral("BackColor"));
}

quint32 ChronoProt::SelectedBackColor() const {
  const QColor color = grid_->namedStyle(QStringLiteral("highlightrow")).backColor;
  // While no selection colour has been set the style's colour is invalid, and the palette's
  // highlight colour is what the host reads.
  return canvas::fromQColor(color.isValid() ? color : grid_->palette().color(QPalette::Highlight));
}

void ChronoProt::setSelectedBackColor(quint32 color) {
  // The style is fetched, changed in one point and put back, so its text colour and other settings
  // survive.
  grid::CellStyle selected = grid_->namedStyle(QStringLiteral("highlightrow"));
  selected.backColor = canvas::toQColor(canvas::translateColor(color));
  grid_->setNamedStyle(QStringLiteral("highlightrow"), selected);
  markPropertyChanged(QStringLiteral("SelectedBackColor"));
}

quint32 ChronoProt::SelectedForeColor() const {
  const QColor color = grid_->namedStyle(QStringLiteral("highlightrow")).foreColor;
  return canvas::fromQColor(color.isValid() ? color : grid_->palette().color(QPalette::HighlightedText));
}

void ChronoProt::setSelectedForeColor(quint32 color) {
  grid::CellStyle selected = grid_->namedStyle(QStringLiteral("highlightrow"));
  selected.foreColor = canvas::toQColor(canvas::translateColor(color));
  grid_->setNamedStyle(QStringLiteral("highlightrow"), selected);
  markPropertyChanged(QStringLiteral("SelectedForeColor"));
}

// The limits also go to the shared patient settings, where the period
// statistics read them.
void ChronoProt::setbgHyper(short v) {
  database::udtPatientSettings().BGHyper = v;
  store(bgHyper_, v, "BGHyper");
}

void ChronoProt::setbgHypo(short v) {
  database::udtPatientSettings().BGHypo = v;
  store(bgHypo_, v, "BGHypo");
}

void ChronoProt::setREGROOT(const QString& root) {
  common::library().sRegRoot = root;
}

QString ChronoProt::regRootUnreadable() const {
  // REGROOT can be set but not read: the value goes to the shared library state, and a read raises
  // the write-only error.
  throw automation::AutomationError(automation::AutomationError::kPropertyWriteOnly);
}

void ChronoProt::setMultiLine(bool on) {
  MultiLine_ = on;
  applyRowHeightMode();
  markPropertyChanged(QStringLiteral("MultiLine"));
}

void ChronoProt::setCurrentDate(const QVariant& value) {
  const auto date = automation::cDate(value);
  // A value that does not convert is dropped without an error. Only the date is stored; the grid's
  // row does not move.
  if (date.ok()) CurrentDate_ = date.value();
}

void ChronoProt::setLockImportedData(bool on) {
  // The shared flag is set before the control's own value is stored, so the rest of the program
  // already sees the new state if storing it notifies the host.
  common::library().bLockImported = on;
  store(LockImportedData_, on, "LockImportedData");
}

}  // namespace zevaro::diary
