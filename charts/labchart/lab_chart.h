#pragma once

#include <QFont>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "charts/framework/draw_inputs.h"
#include "database/entry_file.h"
#include "drawing/grid_params.h"
#include "platform/automation/control.h"
#include "platform/automation/ole_date.h"

namespace zevaro::canvas {
class Canvas;
}
namespace zevaro::printer {
class Printer;
}

namespace zevaro::charts {

class ChartLabel;
class PictureView;

// The published values of the lab chart that its drawings and prints read:
// each takes them at its start and reads only its copy to its end (see
// DrawInputs).
struct LabChartInputs {
  quint32 BackColor_ = 0;
  qint32 ForeColor_ = 0;
  bool Enabled_ = false;
  QFont Font_;
  short BackStyle_ = 0;
  short BorderStyle_ = 0;
  automation::OleDate datefrom_ = 0;
  automation::OleDate DateUntil_ = 0;
  automation::OleDate TimeFrom_ = 0;
  automation::OleDate TimeUntil_ = 0;
  qint32 PatientID_ = 0;
  QString DBPW_;
  QVariant Criteria_ = QString();
  QString Days_;
  short graphtype_ = 0;
  short GraphStyle_ = 0;
  QString DatabaseName_;
  bool ShowTarget_ = true;
  double Target_ = 0;
  quint32 colorTarget_ = 65280;
  quint32 colorLine_ = 65535;
  bool ShowToolTips_ = true;
  QString TargetTooltipText_;
  QString DescUnit_;

  bool operator==(const LabChartInputs&) const = default;
};

// The weight chart (ProgID "ZEVARO4OCX.LabChart"): the weight of the
// patient's day records over a period as dots joined by a line, against a
// value axis fitted to the period and to the target, with a target line and a
// tool tip naming the value under the mouse pointer; the same chart printed
// into a box of a page.
//
// Property writes store the value and mark it changed for the host; nothing
// redraws until RefreshData, DrawGrid or a resize.
class LabChart : public automation::Control, private LabChartInputs {
  Q_OBJECT
  // clang-format off
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(qint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
  Q_PROPERTY(QFont Font READ Font WRITE setFont)
  Q_PROPERTY(short BackStyle READ BackStyle WRITE setBackStyle)
  Q_PROPERTY(short BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(QVariant datefrom READ datefromValue WRITE setdatefrom)
  Q_PROPERTY(QVariant DateUntil READ DateUntilValue WRITE setDateUntil)
  Q_PROPERTY(QVariant TimeFrom READ TimeFromValue WRITE setTimeFrom)
  Q_PROPERTY(QVariant TimeUntil READ TimeUntilValue WRITE setTimeUntil)
  Q_PROPERTY(qint32 PatientID READ PatientID WRITE setPatientID)
  Q_PROPERTY(QString DBPW READ DBPW WRITE setDBPW)
  Q_PROPERTY(QVariant Criteria READ Criteria WRITE setCriteria)
  Q_PROPERTY(QString Days READ Days WRITE setDays)
  Q_PROPERTY(short graphtype READ graphtype WRITE setgraphtype)
  Q_PROPERTY(short GraphStyle READ GraphStyle WRITE setGraphStyle)
  Q_PROPERTY(QString DBField READ DBField WRITE setDBField)
  Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(bool ShowTarget READ ShowTarget WRITE setShowTarget)
  Q_PROPERTY(double Target READ Target WRITE setTarget)
  Q_PROPERTY(quint32 colorTarget READ colorTarget WRITE setcolorTarget)
  Q_PROPERTY(quint32 colorLine READ colorLine WRITE setcolorLine)
  Q_PROPERTY(bool ShowToolTips READ ShowToolTips WRITE setShowToolTips)
  Q_PROPERTY(QString TargetTooltipText READ TargetTooltipText WRITE setTargetTooltipText)
  Q_PROPERTY(QVariant CurrentDate READ CurrentDateValue WRITE setCurrentDate)
  Q_PROPERTY(double CurrentValue READ CurrentValue WRITE setCurrentValue)
  Q_PROPERTY(QString DescUnit READ DescUnit WRITE setDescUnit)
  // clang-format on

 public:
  explicit LabChart(QWidget* parent = nullptr);
  ~LabChart() override;

  const automation::DispatchTable* dispatchTable() const override;

  // Methods of the control.
  Q_INVOKABLE void Refresh() {}
  Q_INVOKABLE void RefreshData();
  Q_INVOKABLE void DrawGrid();
  // The last drawing or print could not read the values of its period (the
  // file did not open, a wrong password, a table the file lacks, a damaged
  // page): it said so in the plot instead of showing a period without values
  // or fewer of them.
  bool readFailed() const { return readFailed_; }
  // The last drawing or print read its period whole but met values that are
  // no weight (a foreign or imported file): it left them out and said so in
  // the plot. The weights it drew are all the numbers of the period.
  bool valuesLeftOut() const { return valuesLeftOut_; }
  Q_INVOKABLE void PrintGrid(QObject* vsp);
  Q_INVOKABLE void PrintGraph(QObject* vsp, const QVariant& lXm, const QVariant& lYm, const QVariant& lWm,
                              const QVariant& lHm, bool NoGrid = false);

  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

  // The picture the chart is drawn on, its view and the tool tip over it.
  canvas::Canvas& graph();
  PictureView* graphView() const { return graphView_; }
  ChartLabel* tooltip() const { return tooltip_; }
  // The drawing frame of the last paper drawing.
  const drawing::GridParams& gridParams() const { return gridParams_; }
  // Scale members of the last drawing.
  double dXFactor() const { return dXFactor_; }
  double dYRange() const { return dYRange_; }
  double dYFactor() const { return dYFactor_; }

  // The mouse moved over the picture to (x, y) in its chart units.
  void graphMouseMove(double x, double y);

  // clang-format off
  quint32 BackColor() const { return BackColor_; }
  qint32 ForeColor() const { return ForeColor_; }
  bool Enabled() const { return Enabled_; }
  QFont Font() const { return Font_; }
  short BackStyle() const { return BackStyle_; }
  short BorderStyle() const { return BorderStyle_; }
  QVariant datefromValue() const { return datefrom_; }
  QVariant DateUntilValue() const { return DateUntil_; }
  QVariant TimeFromValue() const { return TimeFrom_; }
  QVariant TimeUntilValue() const { return TimeUntil_; }
  qint32 PatientID() const { return PatientID_; }
  QString DBPW() const { return DBPW_; }
  QVariant Criteria() const { return Criteria_; }
  QString Days() const { return Days_; }
  short graphtype() const { return graphtype_; }
  short GraphStyle() const { return GraphStyle_; }
  QString DBField() const { return DBField_; }
  QString DatabaseName() const { return DatabaseName_; }
  bool ShowTarget() const { return ShowTarget_; }
  double Target() const { return Target_; }
  quint32 colorTarget() const { return colorTarget_; }
  quint32 colorLine() const { return colorLine_; }
  bool ShowToolTips() const { return ShowToolTips_; }
  QString TargetTooltipText() const { return TargetTooltipText_; }
  QVariant CurrentDateValue() const { return CurrentDate_; }
  double CurrentValue() const { return CurrentValue_; }
  QString DescUnit() const { return DescUnit_; }

  void setBackColor(quint32 v);
  void setForeColor(qint32 v);
  void setEnabled(bool v);
  void setFont(const QFont& v);
  void setBackStyle(short v);
  void setBorderStyle(short v);
  void setdatefrom(const QVariant& v);
  void setDateUntil(const QVariant& v);
  void setTimeFrom(const QVariant& v);
  void setTimeUntil(const QVariant& v);
  void setPatientID(qint32 v);
  void setDBPW(const QString& v);
  void setCriteria(const QVariant& v);
  void setDays(const QString& v);
  void setgraphtype(short v);
  void setGraphStyle(short v);
  void setDBField(const QString& v);
  void setDatabaseName(const QString& v);
  void setShowTarget(bool v);
  void setTarget(double v);
  void setcolorTarget(quint32 v);
  void setcolorLine(quint32 v);
  void setShowToolTips(bool v);
  void setTargetTooltipText(const QString& v);
  void setCurrentDate(const QVariant& v);
  void setCurrentValue(double v);
  void setDescUnit(const QString& v);
  // clang-format on

 signals:
  // The control's event interface; the chart raises none of them.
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
  // The value axis of one drawing, in thousandths of the stored value.
  struct ValueRange {
    qint32 bottom = 0;
    qint32 top = 0;
  };

  template <typename T>
  void store(T& field, const T& value, const char* key);
  automation::OleDate dateArgument(const QVariant& value) const;

  // The weights of a query of days and weights ("SELECT vdate, <field>"),
  // read whole: each day with a weight above 0, as the single-precision
  // number the column holds. A weight that is no number (a text a foreign or
  // imported file keeps in the column) is left out and noted; an empty weight
  // is no weight. `read` is false when the file or the query did not open or
  // its rows ended at a failed step, and then no day is kept.
  struct Weights {
    std::vector<std::pair<double, double>> days;  // vdate, weight
    bool read = true;
    bool allNumbers = true;
  };
  Weights readWeights(const QString& sql) const;
  // What the drawing or print says of the weights it read: a failed read, or
  // values that are no weight left out.
  void noteWeightsRead(const Weights& all, const Weights& shown) {
    readFailed_ = !all.read || !shown.read;
    valuesLeftOut_ = !readFailed_ && (!all.allNumbers || !shown.allNumbers);
  }
  // A stored weight as a number: 0 for an empty one, none for a value that
  // is no number.
  static std::optional<double> weightOf(const QVariant& value);
  // The period's weights on every weekday, which set the value axis.
  Weights rangeWeights() const;
  // The period's value axis from its weights and the target.
  ValueRange valueRange(const Weights& weights) const;
  // Days of the period, both ends counted, and the x factor that fits them.
  qint64 periodDays() const;
  void setXFactor(qint64 days);
  // The text Criteria stands for in the queries.
  QString criteriaText() const;
  // The query of the dots (writes "iweight" to DBField first).
  std::optional<QString> valueQuery();
  // The weight of a day's record in the file the picture was drawn from; 0
  // when there is none.
  double GetValueAtDate(automation::OleDate day) const;
  void SetGridParams();
  bool targetShown() const { return ShowTarget_ && Target_ > 0; }
  // The published values the drawings and prints read.
  LabChartInputs& inputs() { return *this; }

  PictureView* graphView_;
  ChartLabel* tooltip_;
  drawing::GridParams gridParams_;
  double dXFactor_ = 0;
  double dYRange_ = 0;
  double dYFactor_ = 0;
  bool loading_ = false;
  bool readFailed_ = false;
  bool valuesLeftOut_ = false;
  // What the drawings write (the field they read, the frame of the picture),
  // and the current day and value; the values they read are LabChartInputs.
  QString DBField_;
  // The file the picture was drawn from, its first day, its x factor, unit
  // text and the colours of its target line and dots (the tool tip reads
  // them, whatever was written or printed since).
  database::EntryFile drawnFile_;
  automation::OleDate drawnFrom_ = 0;
  double drawnXFactor_ = 0;
  QString drawnDescUnit_;
  quint32 drawnColorTarget_ = 0;
  quint32 drawnColorLine_ = 0;
  // How many screen drawings began: a pointer move that let the host's code
  // run compares it with the count when it began, to learn whether the
  // picture it began over is still shown.
  quint64 drawings_ = 0;
  automation::OleDate CurrentDate_ = 0;
  double CurrentValue_ = 0;
  // The inputs of the drawing or print under way, if any.
  DrawInputs* heldInputs_ = nullptr;
  // A copy of what the steps of the drawing or print under way keep between
  // them (the frame and the factors of both axes), and what puts it back: a
  // drawing the host makes in its answer to the print's notice leaves the
  // print its own (DrawInputs::KeepWork).
  std::function<void()> keepWork();
  std::unique_ptr<DrawInputs> holdInputs() {
    return charts::holdInputs(this, heldInputs_, inputs(), DatabaseName_, [this] { return keepWork(); });
  }
};

}  // namespace zevaro::charts
