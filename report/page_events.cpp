// The printing surface's page events: the page rule, the bottom rule with the
// advertising logo, the right margin beside the logo, and the page-started
// flag of the table pages.
#include "database/entry_file.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/printer/page_units.h"
#include "platform/printer/printer.h"
#include "report/report_control.h"

namespace zevaro::report {

namespace {

using printer::Printer;

constexpr qint16 kDiabetesPass = 35;
constexpr qint32 kOrientation = 9;
constexpr qint32 kPageWidth = 31;
constexpr qint32 kPageHeight = 32;
constexpr qint32 kMarginLeft = 49;
constexpr qint32 kMarginRight = 51;
constexpr qint32 kMarginBottom = 52;
constexpr qint32 kDrawLine = 83;
constexpr qint32 kDrawPicture = 87;
constexpr qint32 kCurrentY = 107;

QVariant get(Printer* vsp, qint32 id) {
  return automation::getById(vsp, Printer::dispatchTable(), id).value();
}

void call(Printer* vsp, qint32 id, const QVariantList& args) {
  automation::callById(vsp, Printer::dispatchTable(), id, args);
}

}  // namespace

void Report::connectPageEvents() {
  // The report answers each page event itself, first; the host's handlers
  // connected to the surface follow. During a run they are the host's turn,
  // as every other event the run lets through: what the host writes or reads
  // there counts for the host's controls and, on this report, from the run's
  // end.
  vsp_->setEventOwner([this](Printer::PageEvent event, const std::function<void()>& raise) {
    // The surface raises the event as host code: the report's own answer may
    // raise notices, and a host that destroys the report in them ends the
    // operation under way before the handlers are raised.
    answerPageEvent(event);
    if (!running()) {
      raise();
      return;
    }
    const database::HostTurn host;
    raise();
  });
  // 22, Working: the run's events between rows and pages, let run after the
  // host's handlers, outside the event. A report or surface destroyed in them
  // ends the operation under way there (so that the surface's call under way
  // is left at once).
  vsp_->setWorkingHandler([] { pumpEvents(); });
  // The host's orders to the surface during a run (in the run's events or
  // its page events) are refused as the report's own Action is: the run
  // ends its document itself. The run's own steps give theirs, and once the
  // document is ended (OutputReady) the host's count again.
  vsp_->setOrderGuard([this] { return hostTurnOfRun() && !documentEnded_ && refusedDuringRun(); });
}

void Report::answerPageEvent(Printer::PageEvent event) {
  if (event == &Printer::StartDocEvent || event == &Printer::NewPageEvent) {  // 20, 27
    PageStarted = true;
  } else if (event == &Printer::BeforeFooter) {  // 28
    onBottomRule();
  } else if (event == &Printer::AfterHeader) {  // 29
    onPageRule();
  } else if (event == &Printer::AfterFooter) {  // 30
    automation::setById(vsp_, Printer::dispatchTable(), kMarginRight, QStringLiteral("20mm"));
    if (footerMarginLeft_) {
      automation::setById(vsp_, Printer::dispatchTable(), kMarginLeft, *footerMarginLeft_);
      footerMarginLeft_.reset();
    }
    PageStarted = true;
  }
}

void Report::onPageRule() {
  if (ReportType_ == kDiabetesPass) return;
  const QVariant y = get(vsp_, kCurrentY);
  // From the page margin on the left to the page margin on the right: the
  // left margin the content before the page break set (a block's column)
  // stays the content's and does not shorten the rule.
  const double right = get(vsp_, kPageWidth).toDouble() - 20 * printer::kTwipsPerMillimetre;
  call(vsp_, kDrawLine, {QStringLiteral("20mm"), y, right, y});
  // Remembered, so that a page header printed across it moves it below itself.
  const QList<printer::PageOp>& ops = vsp_->pageOps(vsp_->pageCount() - 1);
  pageRulePage_ = -1;
  if (!ops.isEmpty() && ops.last().kind == printer::PageOp::Kind::Line) {
    pageRulePage_ = vsp_->pageCount() - 1;
    pageRuleOp_ = ops.size() - 1;
  }
  PageStarted = true;
  automation::errorState().clear();
}

void Report::markPageRule(double tableTop) {
  // The page rule of this page runs below the header table, never through it.
  const double tableBottom = vsp_->currentY();
  if (pageRulePage_ != vsp_->pageCount() - 1 || pageRulePage_ < 0) return;
  QList<printer::PageOp>& ops = vsp_->document().pages[pageRulePage_].ops;
  if (pageRuleOp_ < 0 || pageRuleOp_ >= ops.size()) return;
  printer::PageOp& rule = ops[pageRuleOp_];
  if (rule.kind != printer::PageOp::Kind::Line || rule.y1 != rule.y2) return;
  if (rule.y1 >= tableTop - 1 && rule.y1 < tableBottom) rule.y1 = rule.y2 = tableBottom;
}

void Report::onBottomRule() {
  if (ReportType_ == kDiabetesPass) return;
  // The footer runs along the bottom rule, from the page's left edge of 20 mm
  // whatever left margin the content before the page break set; the content's
  // margin comes back when the footer area is done.
  footerMarginLeft_ = get(vsp_, kMarginLeft);
  automation::setById(vsp_, Printer::dispatchTable(), kMarginLeft, QStringLiteral("20mm"));
  const double y = get(vsp_, kPageHeight).toDouble() - get(vsp_, kMarginBottom).toDouble();
  const bool withLogo = !sWerbeLogo_.isEmpty();
  const auto loadLogo = [this] {
    const QImage loaded = logoOfFile(sWerbeLogo_);
    if (!loaded.isNull()) setLogoPicture(loaded);
  };
  const bool landscape = get(vsp_, kOrientation).toInt() == printer::kLandscape ||
                         !automation::getById(vsp_, Printer::dispatchTable(), kOrientation).ok();
  if (!landscape) {
    if (withLogo) {
      call(vsp_, kDrawLine, {QStringLiteral("20mm"), y, QStringLiteral("150mm"), y});
      loadLogo();
      call(vsp_, kDrawPicture,
           {LogoPicture_, QStringLiteral("157mm"), y, QStringLiteral("30mm"), QStringLiteral("15mm"), 5});
      automation::setById(vsp_, Printer::dispatchTable(), kMarginRight, QStringLiteral("57mm"));
    } else {
      call(vsp_, kDrawLine, {QStringLiteral("20mm"), y, QStringLiteral("190mm"), y});
    }
  } else {
    const double right = get(vsp_, kPageWidth).toDouble() - get(vsp_, kMarginLeft).toDouble();
    call(vsp_, kDrawLine, {QStringLiteral("20mm"), y, right, y});
    if (withLogo) {
      loadLogo();
      call(vsp_, kDrawPicture,
           {LogoPicture_, QStringLiteral("247mm"), QStringLiteral("170mm"), QStringLiteral("30mm"),
            QStringLiteral("30mm"), 5});
      automation::setById(vsp_, Printer::dispatchTable(), kMarginRight, QStringLiteral("57mm"));
    }
  }
  automation::errorState().clear();
}

}  // namespace zevaro::report
