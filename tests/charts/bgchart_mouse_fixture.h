#pragma once

// A glucose chart on the screen, driven with the mouse as a user drives it,
// with stand-in edit dialogs behind the edit dispatcher.
#include <QDateTime>
#include <QDialog>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <initializer_list>
#include <memory>
#include <optional>

#include "chart_fixture.h"
#include "charts/bgchart/bg_context_menu.h"
#include "charts/bgchart/bg_mouse.h"
#include "charts/framework/chart_icons.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/hit_test.h"
#include "charts/framework/picture_view.h"
#include "dialogs/edit_dispatcher.h"
#include "platform/automation/control.h"
#include "platform/automation/ole_date.h"

namespace chart_test {

// The host that answers the notice of the first end a zoom writes
// (DateFrom): it reads the other end there and, when given one, writes an end
// of its own.
class HostAtThePeriodsFirstEnd {
 public:
  HostAtThePeriodsFirstEnd(zevaro::automation::Control* chart, std::optional<double> writes) {
    QObject::connect(chart, &zevaro::automation::Control::propertyChanged, &context_,
                     [this, chart, writes](const QString& name) {
                       if (name != QLatin1String("DateFrom") || read) return;
                       read = get(chart, "DateUntil").toDouble();
                       if (writes) set(chart, "DateUntil", *writes);
                     });
  }
  std::optional<double> read;

 private:
  QObject context_;
};

// What an edit dialog received from the dispatcher.
struct EditCall {
  QString dialog;
  int id = 0;
  bool addNew = false;
  double day = 0;  // vDatefrom as an OLE date
  bool locked = false;
};

// An edit dialog that records what it was given and closes at once, with OK
// or with Cancel.
class StandInDialog : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int templateid MEMBER templateid)
  Q_PROPERTY(bool isTemplate MEMBER isTemplate)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(bool bAddnew MEMBER bAddnew)
  Q_PROPERTY(QDateTime vDatefrom MEMBER vDatefrom)
  Q_PROPERTY(short iCurrentField MEMBER iCurrentField)
  Q_PROPERTY(short iLastKey MEMBER iLastKey)
  Q_PROPERTY(bool bIsLocked MEMBER bIsLocked)
  Q_PROPERTY(short bgUnit MEMBER bgUnit)

 public:
  StandInDialog(QString name, std::shared_ptr<QList<EditCall>> calls, std::shared_ptr<bool> confirm)
      : name_(std::move(name)), calls_(std::move(calls)), confirm_(std::move(confirm)) {}

  Q_INVOKABLE void Edit() {
    calls_->append({name_, id, bAddnew, zevaro::automation::toOleDateTime(vDatefrom), bIsLocked});
    setResult(*confirm_ ? QDialog::Accepted : QDialog::Rejected);
  }

  int templateid = 0;
  bool isTemplate = false;
  int id = 0;
  bool bAddnew = false;
  QDateTime vDatefrom;
  short iCurrentField = 0;
  short iLastKey = 0;
  bool bIsLocked = false;
  short bgUnit = 0;

 private:
  QString name_;
  std::shared_ptr<QList<EditCall>> calls_;
  std::shared_ptr<bool> confirm_;
};

// The pixel of a colour nearest to a pixel of a picture (within `reach`
// pixels either way); (-1, -1) when there is none.
inline QPoint nearestPixelOfColour(const QImage& image, QPoint centre, quint32 colour, int reach) {
  QPoint best(-1, -1);
  int bestDistance = 1 << 30;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const QPoint p = centre + QPoint(dx, dy);
      if (!image.valid(p) || zevaro::canvas::fromRgb32(image.pixel(p)) != colour) continue;
      if (dx * dx + dy * dy < bestDistance) bestDistance = dx * dx + dy * dy, best = p;
    }
  return best;
}

class MouseTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    zevaro::common::releaseEditDialogs();
    for (const char* name : {"frmBGEdit", "frmBPEdit", "frmIGEdit", "frmBUEdit", "frmSPEdit", "frmMedEdit"}) {
      zevaro::common::registerEditDialog(name, [this, name] {
        return std::make_unique<StandInDialog>(QLatin1String(name), calls, confirm);
      });
    }
    chart->resize(960, 480);
    chart->show();
    set(chart.get(), "ShowDataToolTip", true);
    set(chart.get(), "bgAutoScale", false);
    set(chart.get(), "bgscalemax", 300);
    // Qt Test drops a move to the position of its last move, which may be
    // where the test before left the pointer.
    QTest::mouseMove(view(), QPoint(0, 0));
  }
  void TearDown() override {
    zevaro::common::releaseEditDialogs();
    ChartTest::TearDown();
  }

  // The period 1 to `lastDay` March 2004, drawn on the screen.
  void drawMarch(int lastDay) {
    set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("3/%1/2004").arg(lastDay)));
    redraw();
  }

  zevaro::charts::BgChartInteraction& interaction() { return *chart->interaction(); }
  zevaro::charts::PictureView* view() { return chart->graphView(); }
  double yfactor() const { return chart->gridParams().yfactor; }

  // The pixel of a chart point.
  QPoint pixel(double x, double y) {
    const QPointF p = view()->toPixel(x, y);
    return {int(std::lround(p.x())), int(std::lround(p.y()))};
  }
  // The pixel of a colour nearest to a chart point (within 12 pixels).
  QPoint pixelOfColour(quint32 colour, double x, double y) {
    return nearestPixelOfColour(chart->graph().image(), pixel(x, y), colour, 12);
  }
  quint32 colour(const char* property) { return get(chart.get(), property).toUInt(); }

  void hover(QPoint at) { QTest::mouseMove(view(), at); }
  void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(view(), button, keys, at);
  }
  void release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseRelease(view(), button, keys, at);
  }

  QMenu* contextMenu() { return interaction().contextMenu()->menu(); }
  void closeMenu() { contextMenu()->hide(); }

  std::shared_ptr<QList<EditCall>> calls = std::make_shared<QList<EditCall>>();
  std::shared_ptr<bool> confirm = std::make_shared<bool>(true);
};

// Whether the file still holds the entry with a record id, read back from the
// table of the series (1 insulin, 4 meals, 5 pressure, 0 glucose).
inline bool entryInFile(const QString& path, qint16 series, int id) {
  zevaro::charts::DataPoint point;
  point.id = id;
  return zevaro::charts::FindDataPoint(series, 0, 0, point, {path, 0, 0.99999, QString()});
}

// A click on a chart and what it opens: the dialog on the entry with a
// record id, or, without a dialog, nothing (no dialog, no ClickDataPoint).
struct ClickCase {
  const char* what;
  QPoint at;
  const char* dialog;
  int id;
};

// Clicks at each case with `click` and checks what opened and what the chart
// reported to `clicks`.
template <class Click>
void expectClicksOpen(std::initializer_list<ClickCase> cases, Click click, QSignalSpy& clicks,
                      QList<EditCall>& calls) {
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    clicks.clear();
    click(c.at);
    if (c.dialog == nullptr) {
      EXPECT_TRUE(calls.isEmpty());
      EXPECT_TRUE(clicks.isEmpty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.at(0).dialog, QLatin1String(c.dialog));
    EXPECT_EQ(calls.at(0).id, c.id);
  }
}

}  // namespace chart_test
