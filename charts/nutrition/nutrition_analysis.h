#pragma once

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "charts/framework/draw_inputs.h"
#include "platform/automation/control.h"
#include "platform/automation/ole_date.h"
#include "platform/grid/unbound_row_source.h"

namespace zevaro::canvas {
class Canvas;
}
namespace zevaro::database {
struct PatientSettings;
}
namespace zevaro::grid {
class UnboundGrid;
struct CellStyle;
}  // namespace zevaro::grid

namespace zevaro::charts {

class ChartLabel;
class PictureView;

// The published values of the nutrition analysis that its refresh reads: a
// refresh takes them at its start and reads only its copy to its end (see
// DrawInputs).
struct NutritionInputs {
  qint32 BackColor_ = 0;
  qint32 ForeColor_ = 0;
  bool Enabled_ = false;
  QFont Font_;
  short BackStyle_ = 0;
  short BorderStyle_ = 0;
  qint32 patid_ = 0;
  automation::OleDate datefrom_ = 0;
  automation::OleDate DateUntil_ = 0;
  automation::OleDate TimeFrom_ = 0;
  automation::OleDate TimeUntil_ = 0.999988425925926;
  QString Days_ = QStringLiteral("0");
  bool ShowKCal_ = true;
  bool ShowBU_ = true;
  bool ShowChol_ = true;
  bool ShowFat_ = true;
  bool ShowProt_ = true;
  bool ShowCarbs_ = true;
  quint32 colorCarbs_ = 0x00FF0000;
  quint32 colorFat_ = 0x0000FFFF;
  quint32 colorProtein_ = 0x00FF00FF;
  quint32 colorChol_ = 0x000000FF;
  QString DatabaseName_ = QStringLiteral("0");
  bool ShowDetails_ = true;
  QString LanguageDLL_;

  bool operator==(const NutritionInputs&) const = default;
};

// The nutrition analysis (ProgID "ZEVARO4OCX.NutritionAnalysis"): the
// nutrients of the meals of a period (bread units, kilocalories,
// carbohydrates, protein, fat, cholesterol) against the amounts the patient's
// daily maxima allow for the period, in a grid with an OK or too-high mark per
// row, and a pie of the shares of carbohydrates, protein and fat below it. The
// report reads the totals and maxima it publishes.
//
// Property writes store the value and mark it changed for the host; nothing
// is queried or redrawn until RefreshData or a resize.
class NutritionAnalysis : public automation::Control,
                          private grid::UnboundRowSource,
                          private NutritionInputs {
  Q_OBJECT
  // clang-format off
  Q_PROPERTY(qint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(qint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(short BackStyle READ BackStyle WRITE setBackStyle)
  Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(qint32 patid READ patid WRITE setpatid)
  Q_PROPERTY(QVariant datefrom READ datefromValue WRITE setdatefrom)
  Q_PROPERTY(QVariant DateUntil READ DateUntilValue WRITE setDateUntil)
  Q_PROPERTY(QVariant TimeFrom READ TimeFromValue WRITE setTimeFrom)
  Q_PROPERTY(QVariant TimeUntil READ TimeUntilValue WRITE setTimeUntil)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  Q_PROPERTY(bool ShowKCal READ ShowKCal WRITE setShowKCal)
  Q_PROPERTY(bool ShowBU READ ShowBU WRITE setShowBU)
  Q_PROPERTY(bool ShowChol READ ShowChol WRITE setShowChol)
  Q_PROPERTY(bool ShowFat READ ShowFat WRITE setShowFat)
  Q_PROPERTY(bool ShowProt READ ShowProt WRITE setShowProt)
  Q_PROPERTY(bool ShowCarbs READ ShowCarbs WRITE setShowCarbs)
  Q_PROPERTY(quint32 colorCarbs READ colorCarbs WRITE setcolorCarbs)
  Q_PROPERTY(quint32 colorFat READ colorFat WRITE setcolorFat)
  Q_PROPERTY(quint32 colorProtein READ colorProtein WRITE setcolorProtein)
  Q_PROPERTY(quint32 colorChol READ colorChol WRITE setcolorChol)
  Q_PROPERTY(float nBU READ nBU WRITE setnBU)
  Q_PROPERTY(float nChol READ nChol WRITE setnChol)
  Q_PROPERTY(float nFat READ nFat WRITE setnFat)
  Q_PROPERTY(float nCarbs READ nCarbs WRITE setnCarbs)
  Q_PROPERTY(float nProt READ nProt WRITE setnProt)
  Q_PROPERTY(float nKCal READ nKCal WRITE setnKCal)
  Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(float nMaxBU READ nMaxBU WRITE setnMaxBU)
  Q_PROPERTY(float nMaxChol READ nMaxChol WRITE setnMaxChol)
  Q_PROPERTY(float nMaxProt READ nMaxProt WRITE setnMaxProt)
  Q_PROPERTY(float nMaxFat READ nMaxFat WRITE setnMaxFat)
  Q_PROPERTY(float nMaxKCal READ nMaxKCal WRITE setnMaxKCal)
  Q_PROPERTY(float nMaxCarbs READ nMaxCarbs WRITE setnMaxCarbs)
  Q_PROPERTY(bool ShowDetails READ ShowDetails WRITE setShowDetails)
  Q_PROPERTY(QString DBPW READ DBPW WRITE setDBPW)
  Q_PROPERTY(QString LanguageDLL READ LanguageDLL WRITE setLanguageDLL)
  // clang-format on

 public:
  explicit NutritionAnalysis(QWidget* parent = nullptr);
  ~NutritionAnalysis() override;

  const automation::DispatchTable* dispatchTable() const override;

  Q_INVOKABLE void Refresh() {}
  // Closes the library-wide recordset, database and engine.
  Q_INVOKABLE void CleanUp();
  // Queries the totals and maxima of the period, refills the grid and redraws the pie.
  Q_INVOKABLE void RefreshData();
  // The last RefreshData could not read the meals of its period (the file did
  // not open, a wrong password, a table the file lacks, a damaged page): the
  // totals are 0 and the pie says so instead of showing an empty period), or
  // the patient's settings could not be read (no maximum is shown, and the
  // pie says so rather than marking no amount too high).
  bool readFailed() const { return readFailed_; }

  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

  // The container gave the control a size: lays out grid and pie, then refreshes.
  void containerResized();

  // One row of the grid.
  struct NutrientGridRow {
    QString text;
    quint32 colour = 0;
    float maximum = 0;
    float amount = 0;
  };
  const QList<NutrientGridRow>& gridRows() const { return gridRows_; }
  qint32 gridRowCount() const { return gridRowCount_; }
  // The grid's view of the rows: a row by bookmark, a cell's text.
  qint32 RowFromBookmark(const QVariant& bookmark, qint32 offset) const;
  QVariant GetCellText(const QVariant& bookmark, int column) const;

  grid::UnboundGrid* grid() const { return grid_; }
  PictureView* pieView() const { return pieView_; }
  canvas::Canvas& pie();
  ChartLabel* tooltip() const { return tooltip_; }
  // Layout of the pie in twips, as Resize placed it.
  int pieTopTwips() const { return pieTop_; }
  int pieHeightTwips() const { return pieHeight_; }
  // The OK and too-high marks of the grid.
  const QPixmap& okPicture() const { return imgINTOK_; }
  const QPixmap& highPicture() const { return imgINTHIGH_; }

  // The mouse moved over the pie to (x, y) in its own units.
  void pieMouseMove(double x, double y);

  // clang-format off
  qint32 BackColor() const { return BackColor_; }
  qint32 ForeColor() const { return ForeColor_; }
  bool Enabled() const { return Enabled_; }
  QFont Font() const { return Font_; }
  short BackStyle() const { return BackStyle_; }
  short BorderStyle() const { return BorderStyle_; }
  qint32 patid() const { return patid_; }
  QVariant datefromValue() const { return datefrom_; }
  QVariant DateUntilValue() const { return DateUntil_; }
  QVariant TimeFromValue() const { return TimeFrom_; }
  QVariant TimeUntilValue() const { return TimeUntil_; }
  QString Days() const { return Days_; }
  bool ShowKCal() const { return ShowKCal_; }
  bool ShowBU() const { return ShowBU_; }
  bool ShowChol() const { return ShowChol_; }
  bool ShowFat() const { return ShowFat_; }
  bool ShowProt() const { return ShowProt_; }
  bool ShowCarbs() const { return ShowCarbs_; }
  quint32 colorCarbs() const { return colorCarbs_; }
  quint32 colorFat() const { return colorFat_; }
  quint32 colorProtein() const { return colorProtein_; }
  quint32 colorChol() const { return colorChol_; }
  float nBU() const { return nBU_; }
  float nChol() const { return nChol_; }
  float nFat() const { return nFat_; }
  float nCarbs() const { return nCarbs_; }
  float nProt() const { return nProt_; }
  float nKCal() const { return nKCal_; }
  QString DatabaseName() const { return DatabaseName_; }
  float nMaxBU() const { return nMaxBU_; }
  float nMaxChol() const { return nMaxChol_; }
  float nMaxProt() const { return nMaxProt_; }
  float nMaxFat() const { return nMaxFat_; }
  float nMaxKCal() const { return nMaxKCal_; }
  float nMaxCarbs() const { return nMaxCarbs_; }
  bool ShowDetails() const { return ShowDetails_; }
  QString DBPW() const;
  QString LanguageDLL() const { return LanguageDLL_; }

  void setBackColor(qint32 v);
  void setForeColor(qint32 v);
  void setEnabled(bool v);
  void setFont(const QFont& v);
  void setBackStyle(short v);
  void setBorderStyle(short v);
  void setpatid(qint32 v);
  void setdatefrom(const QVariant& v);
  void setDateUntil(const QVariant& v);
  void setTimeFrom(const QVariant& v);
  void setTimeUntil(const QVariant& v);
  void setDays(const QString& v);
  void setShowKCal(bool v);
  void setShowBU(bool v);
  void setShowChol(bool v);
  void setShowFat(bool v);
  void setShowProt(bool v);
  void setShowCarbs(bool v);
  void setcolorCarbs(quint32 v);
  void setcolorFat(quint32 v);
  void setcolorProtein(quint32 v);
  void setcolorChol(quint32 v);
  void setnBU(float v);
  void setnChol(float v);
  void setnFat(float v);
  void setnCarbs(float v);
  void setnProt(float v);
  void setnKCal(float v);
  void setDatabaseName(const QString& v);
  void setnMaxBU(float v);
  void setnMaxChol(float v);
  void setnMaxProt(float v);
  void setnMaxFat(float v);
  void setnMaxKCal(float v);
  void setnMaxCarbs(float v);
  void setMaxima(const database::PatientSettings& limits, qint64 days);
  void setShowDetails(bool v);
  void setDBPW(const QString& v);
  void setLanguageDLL(const QString& v);
  // clang-format on

 signals:
  // The control's event interface; the control raises none of them.
  void Click();
  void DblClick();
  void KeyDown(short& KeyCode, short& Shift);
  void KeyPress(short& KeyAscii);
  void KeyUp(short& KeyCode, short& Shift);
  void MouseDown(short& Button, short& Shift, float& x, float& y);
  void MouseMove(short& Button, short& Shift, float& x, float& y);
  void MouseUp(short& Button, short& Shift, float& x, float& y);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  template <typename T>
  void store(T& field, const T& value, const char* key);
  automation::OleDate dateArgument(const QVariant& value) const;

  void FillGrid();
  void DrawPie();
  QVariant GetRelativeBookmark(const QVariant& bookmark, qint32 offset) const;
  void cellStyle(const QVariant& bookmark, int column, grid::CellStyle* style) const;

  // The grid's requests.
  void unboundReadData(const QVariant& bookmark, int column, QVariant& value) override;
  void unboundWriteData(QVariant& bookmark, int column, const QVariant& value) override;
  void unboundAddData(QVariant& bookmark, int column, const QVariant& value) override;
  void unboundDeleteRow(QVariant& bookmark) override;
  void unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                  int& approximatePosition) override;

  grid::UnboundGrid* grid_;
  PictureView* pieView_;
  ChartLabel* tooltip_;
  // The slices shown, by the colour they were drawn in, with the text and
  // total their tip names (the published totals and colours can be written
  // without a redraw).
  struct ShownSlice {
    quint32 colour;
    int text;
    float total;
  };
  std::vector<ShownSlice> shownSlices_;
  QPixmap imgINTHIGH_;
  QPixmap imgINTOK_;
  int gridHeight_ = 2055;  // twips
  int pieTop_ = 2160;
  int pieHeight_ = 975;
  QList<NutrientGridRow> gridRows_;
  qint32 gridRowCount_ = 0;
  bool loading_ = false;
  bool readFailed_ = false;
  // While a refresh publishes its figures, the change notices it holds back
  // until it has shown them.
  std::optional<QStringList> noticesHeld_;
  // The totals and maxima a refresh publishes; the values it reads are
  // NutritionInputs.
  float nBU_ = 0;
  float nChol_ = 0;
  float nFat_ = 0;
  float nCarbs_ = 0;
  float nProt_ = 0;
  float nKCal_ = 0;
  float nMaxBU_ = -1;
  float nMaxChol_ = -1;
  float nMaxProt_ = -1;
  float nMaxFat_ = -1;
  float nMaxKCal_ = -1;
  float nMaxCarbs_ = -1;
  // The inputs of the refresh under way, if any.
  DrawInputs* heldInputs_ = nullptr;
  NutritionInputs& inputs() { return *this; }
};

}  // namespace zevaro::charts
