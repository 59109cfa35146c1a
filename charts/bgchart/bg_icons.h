#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <vector>

#include "platform/automation/ole_date.h"

namespace zevaro::charts {

class ChartIcon;
class PictureView;

// One of the chart's two icon sets: sport entries (table activities, with a
// bar as long as the activity) and medication entries (table medicaldata).
// Element 0 always exists and is hidden until it is placed; further elements
// are made as copies of it while drawing and removed before the next drawing
// on the screen.
class BgIconSet : public QObject {
  Q_OBJECT

 public:
  enum class Kind { Sport, Medication };

  // Size of an element in twips.
  static constexpr int kWidthTwips = 225;
  static constexpr int kHeightTwips = 195;

  BgIconSet(Kind kind, PictureView* graph);

  Kind kind() const { return kind_; }
  bool isSport() const { return kind_ == Kind::Sport; }
  // The hit-test series and the entry kind of the set's entries.
  qint16 series() const;
  qint16 entryKind() const;
  // The query of the entries of a period.
  QString query(automation::OleDate dateFrom, automation::OleDate dateUntil, automation::OleDate timeFrom,
                automation::OleDate timeUntil, const QString& days) const;

  // Element n, made when it does not exist yet (the elements below it too).
  ChartIcon* element(int index);
  int count() const { return int(elements_.size()); }
  // Hides element 0 and removes the others.
  void reset();

  const QImage& screenPicture() const { return screenPicture_; }
  const QImage& printPicture() const { return printPicture_; }

 signals:
  void mouseDown(int index, int button, int shift);
  void mouseMove(int index, int button, int shift);

 private:
  ChartIcon* make(int index);

  Kind kind_;
  PictureView* graph_;
  QImage screenPicture_;
  QImage printPicture_;
  std::vector<ChartIcon*> elements_;
};

// The icons' pictures: 32 x 32 pixels, 16 colours.
QImage sportIconPicture();
QImage medicationIconPicture();

}  // namespace zevaro::charts
