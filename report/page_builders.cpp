/*
 * Keeps the report's printing functions in tables and slots filled by registration, so callers
 * need no link to a page's own code; a later registration replaces an earlier one.
 */
#include "report/page_builders.h"

#include <QHash>

namespace zevaro::report {

namespace {

QHash<QString, PageBuilder>& builders() {
  // Created on first use, so registrations from other files' static initialisers find it ready.
  static QHash<QString, PageBuilder> table;
  return table;
}

}  // namespace

void registerPageBuilder(const QString& name, PageBuilder builder) {
  builders().insert(name, std::move(builder));
}

PageBuilder pageBuilder(const QString& name) {
  return builders().value(name);
}

namespace {

PiePrinter& pieSlot() {
  static PiePrinter printer;
  return printer;
}

DiaryGridPrinter& diaryGridSlot() {
  static DiaryGridPrinter printer;
  return printer;
}

}  // namespace

void registerPiePrinter(PiePrinter printer) {
  pieSlot() = std::move(printer);
}

PiePrinter piePrinter() {
  return pieSlot();
}

void registerDiaryGridPrinter(DiaryGridPrinter printer) {
  diaryGridSlot() = std::move(printer);
}

DiaryGridPrinter diaryGridPrinter() {
  return diaryGridSlot();
}

}  // namespace zevaro::report
