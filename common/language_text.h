#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zevaro::common {

// A LanguageDLL write of any control: releases the library's language
// component and creates the one the name gives. When it cannot be created the
// library is left without one; the write still succeeds for the host.
void createLanguageComponent(const QString& name);

// The text of a number from the library's language component with up to three
// insertions; no value when there is no component, so that the caller keeps
// the text it had (a caption its design-time text, a variable its old value).
std::optional<QString> loadres(int number, const QStringList& inserts = {});

// The number of the text every control says when the entries it was to show
// could not be read from the patient file ("Die Einträge konnten nicht
// gelesen werden."), and that text (empty without a language component).
constexpr int kEntriesNotReadText = 9603;
QString entriesNotRead();

// The question of a save that found an entry the user changed or removed
// changed or deleted in the file since it was read: with the row's number and
// its description, and without them (the quick entry's lines, a removed row).
constexpr int kChangedElsewhereRowText = 9613;
constexpr int kChangedElsewhereText = 9614;

}  // namespace zevaro::common
