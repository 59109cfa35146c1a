/*
 * Filters what a canvas or printer recorded down to one kind of operation, so a test can compare
 * just that. Results are copies in recorded order; for a printer the pages are joined into one
 * list, first page first.
 */
#pragma once

// Helpers for asserting on recorded drawing operations.
#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>

#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_date.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"

namespace drawing_test {

using zevaro::canvas::DrawOp;
using zevaro::printer::PageOp;

// A date as the axes write it: the user's short date.
inline QString shortDate(const QDate& date) {
  return zevaro::automation::LocaleConventions::current().shortDate(date);
}

// Whole days counted from 30 December 1899, so ole(1900, 1, 1) is 2.0.
inline double ole(int year, int month, int day) {
  return zevaro::automation::toOleDate(QDate(year, month, day));
}

inline QList<DrawOp> opsOf(const zevaro::canvas::Canvas& pic, DrawOp::Kind kind) {
  QList<DrawOp> out;
  for (const DrawOp& op : pic.recorded())
    if (op.kind == kind) out.append(op);
  return out;
}

inline QStringList textsOf(const zevaro::canvas::Canvas& pic) {
  QStringList out;
  for (const DrawOp& op : pic.recorded())
    if (op.kind == DrawOp::Kind::Text) out.append(op.text);
  return out;
}

// Without keep, each operation of the kind passes; the emptiness check matters because calling an
// empty std::function throws. Page numbers are not kept: two pages with three matches each give
// six entries.
inline QList<PageOp> pageOpsOf(const zevaro::printer::Printer& vsp, PageOp::Kind kind,
                               const std::function<bool(const PageOp&)>& keep = {}) {
  QList<PageOp> out;
  for (int page = 0; page < vsp.pageCount(); ++page)
    for (const PageOp& op : vsp.pageOps(page))
      if (op.kind == kind && (!keep || keep(op))) out.append(op);
  return out;
}

inline QStringList pageTextsOf(const zevaro::printer::Printer& vsp) {
  QStringList out;
  for (const PageOp& op : pageOpsOf(vsp, PageOp::Kind::Text)) out.append(op.text);
  return out;
}

}  // namespace drawing_test
