#pragma once

// Helpers of the reader tests: a patient database whose password the library
// uses, and a language component with the texts the readers ask for.
#include <QDate>
#include <QHash>
#include <QTime>
#include <memory>

#include "common/library_state.h"
#include "fixtures/patient_db.h"
#include "platform/automation/ole_date.h"
#include "platform/language/language_dll.h"

namespace zevaro::database::testing {

// A day and a time of day as the database stores them.
inline automation::OleDate day(int year, int month, int dayOfMonth) {
  return automation::toOleDate(QDate(year, month, dayOfMonth));
}
inline automation::OleDate at(int hour, int minute, int second = 0) {
  return automation::toOleTime(QTime(hour, minute, second));
}

// A patient database of the shared builder, opened by the readers with the
// library password.
class ReaderDb : public zevaro::testing::PatientDb {
 public:
  ReaderDb() { common::library().sDBPassword = password(); }
};

// Puts a language component with the given texts in place for one test.
class LanguageTexts {
 public:
  explicit LanguageTexts(QHash<int, QString> texts) : previous_(common::library().objLanguage) {
    common::library().objLanguage = std::make_shared<language::LanguageDLL>(std::move(texts));
  }
  ~LanguageTexts() { common::library().objLanguage = previous_; }
  LanguageTexts(const LanguageTexts&) = delete;
  LanguageTexts& operator=(const LanguageTexts&) = delete;

 private:
  std::shared_ptr<language::LanguageDLL> previous_;
};

}  // namespace zevaro::database::testing
