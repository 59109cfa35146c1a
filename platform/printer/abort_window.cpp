// The abort window shown while a document is produced, and the preview's
// page text.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/printer/printer.h"

namespace zevaro::printer {

namespace {

// A program without a display (a batch run) shows no window.
bool hasDisplay() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

Printer::~Printer() {
  delete abortDialog_.data();
}

void Printer::showAbortWindow() {
  // A cancel stays noted while the window is up, across the document starts
  // of one run.
  if (!abortDialog_ || !abortDialog_->isVisible()) abortRequested_ = false;
  if (!abortWindow_ || !hasDisplay()) return;
  if (!abortDialog_) {
    auto* dialog = new QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setObjectName(QStringLiteral("AbortWindow"));
    auto* layout = new QVBoxLayout(dialog);
    // No size limits handed to the window system: a batch run on a platform
    // without a screen would otherwise warn about them.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    auto* text = new QLabel(dialog);
    text->setObjectName(QStringLiteral("AbortText"));
    auto* device = new QLabel(dialog);
    device->setObjectName(QStringLiteral("AbortTextDevice"));
    auto* cancel = new QPushButton(dialog);
    cancel->setObjectName(QStringLiteral("AbortTextButton"));
    layout->addWidget(text);
    layout->addWidget(device);
    layout->addWidget(cancel);
    // The host's answer is the click's last step: the operation that let
    // the click's event run ends when that call returns (hostCode), and
    // nothing is thrown through the window system's event handling.
    connect(cancel, &QPushButton::clicked, this, [this] {
      if (abortRequested_) return;
      abortRequested_ = true;
      emit AbortRequested();
    });
    // Closing the window asks for the same as its button.
    connect(dialog, &QDialog::rejected, cancel, &QPushButton::click);
    abortDialog_ = dialog;
  }
  abortDialog_->setWindowTitle(abortCaption_);
  abortDialog_->findChild<QLabel*>(QStringLiteral("AbortText"))->setText(abortText_);
  const QString deviceName = device_.isEmpty() ? QString() : QStringLiteral(" ") + device_;
  abortDialog_->findChild<QLabel*>(QStringLiteral("AbortTextDevice"))->setText(abortTextDevice_ + deviceName);
  abortDialog_->findChild<QPushButton*>(QStringLiteral("AbortTextButton"))->setText(abortTextButton_);
  abortDialog_->show();
}

void Printer::hideAbortWindow() {
  if (abortDialog_) abortDialog_->hide();
}

QString Printer::previewPageText() const {
  const int page = std::clamp(previewPage_, 1, std::max(1, pageCount()));
  return pageCaption_ + QLatin1Char(' ') + QString::number(page);
}

}  // namespace zevaro::printer
