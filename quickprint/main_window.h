#pragma once

#include <QPointer>
#include <QWidget>

#include "quickprint/quick_print.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace zevaro::report {
class Report;
}

namespace zevaro::quickprint {

// The window of the quick print program: the waiting panel with the hidden
// report control and the progress text, the patient and report lists, the
// buttons and the status label.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(QuickPrintRequest request, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up. Returns the exit code when the program ends by itself
  // (automatic mode, or a stopped start-up); nothing when the dialog waits
  // for the user.
  std::optional<int> start();

  QString statusText() const;
  void setStatusText(const QString& text);

  // The print run: the report built on the hidden control and printed or
  // written to the PDF file. "OK", or the reason it failed.
  QString DoPrint(const QString& databasePath, const QString& reportFile, const QString& pdfFile);
  // The report action: the patient, the period and the number of readings
  // written to the result file. "OK", or the reason it failed.
  QString DoReport(const QString& databasePath, const QString& reportFile);

 signals:
  // Every change of the status text.
  void statusChanged(const QString& text);

 private:
  std::optional<int> automaticRun();
  void dialogMode();
  void printChosen();
  QString patientDatabase(const QString& id, const QString& name, const QString& firstName,
                          OleDate birthDate);
  QString missingReportText() const;
  int finish(const QString& status);
  // The print of DoPrint once its report is there, as one operation of the
  // window (DoPrint): "OK" or why not.
  QString printReport(const QString& databasePath, const QString& reportFile, const QString& pdfFile);

  QuickPrintRequest request_;
  QuickPrintConfig config_;
  bool configured_ = false;
  QString reportFolder_;
  QString resultFile_;
  // Whether what an earlier run left in the result file was removed.
  bool resultCleared_ = true;
  QString language_;
  // Why the patient lookup found no file when the index could not be read.
  QString lookupFailure_;

  QFrame* Frame1 = nullptr;
  // Held weakly: the report may be destroyed during a run (its window closed
  // in the run's events), and a later print must not reach it.
  QPointer<report::Report> report_;
  QLabel* lblStat = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cbPatlist = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* cbReports = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdPrint = nullptr;
  QLabel* Status = nullptr;
};

}  // namespace zevaro::quickprint
