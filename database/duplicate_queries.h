#pragma once

#include <QString>
#include <QVariant>
#include <string>
#include <vector>

#include "common/row_records.h"
#include "platform/automation/ole_date.h"

// The SQL texts of the duplicate checks: the record writers' checks of one
// row against a diary table, and the template copy's test of one template row
// against the diary of a day. Pure text functions.
//
// Both compare the way the rows are stored: the day, the time to the second,
// numbers with decimals at one decimal on both
// sides (every stored amount that rounds to the row's amount at one decimal),
// texts without their trailing blank, and text values only as quoted
// literals whose quotes cannot end them.
namespace zevaro::database {

using automation::OleDate;

// How a column stores its amounts: as doubles, or as single-precision numbers.
enum class Storage { Double, Single };

// A check's text, in one of two forms: with its values written in as
// literals, or with a ? for each value and the values beside it, in order
// (the form the writers run: one prepared statement serves every row).
// A value the literal form cannot write as a literal the engine takes
// (an invalid date) stays in the text in both forms.
enum class Form { Literal, Bound };
struct EntryQuery {
  QString text;
  QVariantList values;  // Bound: the value of each ?, in order
};

// The bound texts a session's checks wrote last, by their letters: a batch
// checks each row with the same text, which is then made once, and the
// engine finds its statement by the same text. Two texts of the same letters
// are the same text, whatever file or rows they are asked for.
class CheckTexts {
 public:
  QString text(const std::string& latin1);

 private:
  // A kind's rows may alternate between a few texts (a bolus row and a basal
  // row compare their doses with other operators).
  static constexpr size_t kKept = 4;
  struct Entry {
    std::string latin1;
    QString text;
  };
  std::vector<Entry> entries_;
};

// " AND column >= 2.15 AND column < 2.25": the stored amounts that round to
// the amount `tenth` (a number of tenths) at one decimal, with halves away
// from zero, as the writers round. The bounds of a single-precision column
// are the single-precision numbers of the decimal bounds.
QString sameTenth(const QString& column, double tenth, Storage storage);

// The checks of one row: "SELECT ID FROM <table> WHERE  vdate = #m/d/yyyy#
// AND (vtime = #hh:mm:ss#)" and the kind's conditions; an entry without an
// event equals only a stored one without an event. A file holds one patient:
// a stored entry is found whatever patient number (none, 0 or another) its
// writer stored with it. The bound text is taken from `texts` when given.
EntryQuery glucoseEntryQuery(OleDate vdate, OleDate vtime, int value, Form form = Form::Literal,
                             CheckTexts* texts = nullptr);
EntryQuery pressureEntryQuery(OleDate vdate, OleDate vtime, int bpdia, int bpsys,
                              const common::EventCode& event, const QString& comment,
                              Form form = Form::Literal, CheckTexts* texts = nullptr);
EntryQuery insulinEntryQuery(OleDate vdate, OleDate vtime, double bolusie, double basalie,
                             const QString& desc, Form form = Form::Literal, CheckTexts* texts = nullptr);
EntryQuery medicalEntryQuery(OleDate vdate, OleDate vtime, float value, const QString& desc,
                             Form form = Form::Literal, CheckTexts* texts = nullptr);
// Meals and sport entries also compare their description: two meals of one
// time and amount with different descriptions are two meals.
EntryQuery activityEntryQuery(OleDate vdate, OleDate vtime, int value, const QString& desc,
                              Form form = Form::Literal, CheckTexts* texts = nullptr);
EntryQuery intakeEntryQuery(OleDate vdate, OleDate vtime, double value, const QString& desc,
                            Form form = Form::Literal, CheckTexts* texts = nullptr);
EntryQuery eventEntryQuery(OleDate vdate, OleDate vtime, const common::EventCode& event,
                           const QString& comment, Form form = Form::Literal, CheckTexts* texts = nullptr);

// " AND (<column> = '<text>' OR <column> = '<text> ')" for the text without
// its trailing blanks: stored with or without the writers' blank; for an
// empty text, a stored text that is Null, empty or that one blank.
QString textEquals(const QString& column, const QString& text);

// The template copy's test whether a template row is already in the diary of
// a day. The values are the template row's columns as read (Null where the
// template row has none: the copy stores Null there, and the test looks for
// Null). `kind` is 2 insulin, 3 meal, 4 sport, 5 medication; `pump` sends
// insulin rows to `insulinpump`, where the copy writes them.
struct TemplateRowValues {
  QVariant vtime, bolusie, basalie, value, desc, event, method, comment, rapid, oadtype;
};
QString templateDuplicateQuery(int kind, bool pump, OleDate day, const TemplateRowValues& row);

}  // namespace zevaro::database
