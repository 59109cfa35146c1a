#pragma once

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace zevaro::jet {

// The query texts of the library are written in the dialect of the original
// engine. This is the one place where such a text becomes SQLite's dialect:
//
// - #m/d/yyyy#, #yyyy/m/d#, #hh:mm#, #hh:mm:ss# and #m/d/yyyy hh:mm:ss#
//   literals become OLE-date numbers, computed exactly as the writers store
//   them (a day is a whole number, a time whole seconds / 86400.0);
// - double-quoted texts are text literals ("" is one quote sign), bracketed
//   names are identifiers;
// - true and false are -1 and 0 (yes/no columns hold -1 for True);
// - DELETE * FROM, DISTINCTROW, name$ functions and a trailing ";";
// - & concatenates texts (Null counts as "", two Nulls give Null), + adds numbers and concatenates
//   two texts (Null gives Null), / always divides as floating point;
// - ORDER BY inside the members of a UNION orders the whole result by the
//   clause of the last member;
// - the column name desc (a keyword of SQLite) outside a sort order;
// - Jet functions that clash with SQLite keywords (left) get their own names.
//
// INSERT INTO t SELECT ... without a column list maps the selected columns by
// name in the original engine; the statement is reported so that the caller
// can add the column list once it knows the select list's names.
//
// The kind of a statement is told by its first words: the statements of the
// engine are queries, the three actions and the definitions of tables,
// indexes and stored queries (Definition). Every other statement of the
// database library (a PRAGMA, ATTACH, VACUUM, a transaction's, a trigger's)
// is Other, which no text runs.
struct TranslatedSql {
  enum class Kind { Empty, Select, Insert, Delete, Update, Definition, Other };

  QString sql;
  QString unorderedSql;  // a SELECT without its closing ORDER BY (to count its rows)
  Kind kind = Kind::Empty;
  long error = 0;  // an error number of jet_errors.h when the text is refused
  QString errorText;

  // INSERT INTO table SELECT ... without a column list: the table as written
  // (already an identifier of SQLite) and the translated SELECT.
  QString insertTable;
  QString insertSelect;

  // Facts about the top-level statement that decide whether its rows can be
  // written back.
  bool compound = false;  // UNION
  bool distinct = false;
  bool grouped = false;    // GROUP BY
  bool tableName = false;  // the text was a bare table name

  // The items of the first SELECT's list as written, which give the columns
  // their names: a plain column keeps its qualifier ("glucose" of
  // glucose.Value), * and t.* stand for several columns.
  struct SelectItem {
    QString qualifier;         // as written, without quotes
    QString column;            // a plain column's name as written
    bool star = false;         // * or t.*
    bool plainColumn = false;  // a column name, qualified or not, without alias
  };
  std::vector<SelectItem> selectItems;

  // The number of ? parameters in sql.
  int parameterMarks = 0;
};

TranslatedSql translateJetSql(const QString& text);
// The same, shared with the cache of translations (the charts and the
// writers ask the same texts again and again).
std::shared_ptr<const TranslatedSql> translateJetSqlShared(const QString& text);

// A SELECT whose literals in its WHERE conditions are taken out as
// parameters, so that texts that differ only in those values share one
// translation and one prepared statement. The literals are numbers without
// decimals, texts and #...# dates and times; they become the same values
// SQLite makes of the literals (whole numbers, texts, and the OLE-date
// number, whole or computed as the literal's expression computes it).
// Literals of the select list, of ORDER BY, GROUP BY and the other clauses
// stay in the text: they name columns or stand for column positions there.
struct ParameterizedSelect {
  QString text;  // the Jet text with the literals taken out replaced by ?
  // One entry per ? of `text`, in order: a literal's value, or the index of
  // a parameter the caller gave (a ? of the original text).
  QVariantList values;
  std::vector<int> callerIndex;  // -1 for a literal
  int literals = 0;
};
// False when the text is no SELECT or has no such literal.
bool parameterizeJetSelect(const QString& text, ParameterizedSelect& out);

// The SQLite expression that a #...# literal stands for, or an empty text when
// the literal is no date or time. Exposed for the tests of the literals.
QString jetDateLiteral(const QString& inner);

}  // namespace zevaro::jet
