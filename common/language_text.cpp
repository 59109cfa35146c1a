/*
 * Replaces the language component in the current library state and fetches numbered texts from it.
 */
#include "common/language_text.h"

#include "common/library_state.h"
#include "platform/language/language_dll.h"

namespace zevaro::common {

void createLanguageComponent(const QString& name) {
  // Drops this state's reference before the new component is built; a held state's copy can still
  // keep the old one alive.
  library().objLanguage.reset();
  library().objLanguage = language::LanguageDLL::create(name);
}

std::optional<QString> loadres(int number, const QStringList& inserts) {
  const auto& component = library().objLanguage;
  if (!component) return std::nullopt;
  return component->text(number, inserts);
}

QString entriesNotRead() {
  return loadres(kEntriesNotReadText).value_or(QString());
}

}  // namespace zevaro::common
