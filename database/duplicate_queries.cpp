#include "database/duplicate_queries.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/sql_literals.h"
#include "database/writer_rules.h"

namespace zevaro::database {

namespace {

QString fromLetters(const std::string& latin1) {
  return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

// Writes a check's text in one of its forms (see EntryQuery). The bound
// form's text is all Latin-1 (names, words, marks and the date literals):
// it is gathered as such and made a text once, or taken from the texts of
// the session when it was written before.
class QueryWriter {
 public:
  explicit QueryWriter(Form form) : bound_(form == Form::Bound), latin1_(bound_) {
    if (latin1_) {
      letters_.reserve(256);
      // Room for the marks of the longest check (eight, the insulin one): a
      // list grown mark by mark would be copied again and again.
      out_.values.reserve(8);
    } else {
      out_.text.reserve(256);
    }
  }
  bool bound() const { return bound_; }

  QueryWriter& operator<<(QLatin1StringView part) {
    if (latin1_)
      letters_.append(part.data(), static_cast<size_t>(part.size()));
    else
      out_.text += part;
    return *this;
  }
  QueryWriter& operator<<(const QString& part) {
    if (latin1_ && QtPrivate::isLatin1(QStringView(part))) {
      const QByteArray latin1 = part.toLatin1();
      letters_.append(latin1.constData(), static_cast<size_t>(latin1.size()));
      return *this;
    }
    endLatin1();
    out_.text += part;
    return *this;
  }
  // A day: #m/d/yyyy#, bound as its day number as the engine reads the literal.
  void day(OleDate date) {
    const QDate day = automation::oleToDate(date);
    if (bound_ && day.isValid()) {
      mark(QVariant(static_cast<qlonglong>(automation::toOleDate(day))));
      return;
    }
    *this << SQL_FormatDate(date);
  }
  // "vtime = #hh:mm:ss#": the stored time of that second. Stored times are
  // whole seconds; readings a few seconds apart (a sensor, two meters) are
  // two entries, not one.
  void second(OleDate time) {
    *this << QLatin1StringView("vtime = ");
    const QTime clock = automation::oleToTime(time);
    if (!clock.isValid()) return;  // no literal: the engine refuses the text
    if (bound_) {
      // The value of the literal: whole at midnight, else the day's fraction.
      const int seconds = clock.msecsSinceStartOfDay() / 1000;
      mark(seconds == 0 ? QVariant(qlonglong(0)) : QVariant(static_cast<double>(seconds) / 86400.0));
      return;
    }
    char literal[] = "#00:00:00#";
    const int parts[] = {clock.hour(), clock.minute(), clock.second()};
    for (int i = 0; i < 3; ++i) {
      literal[1 + 3 * i] = static_cast<char>('0' + parts[i] / 10);
      literal[2 + 3 * i] = static_cast<char>('0' + parts[i] % 10);
    }
    *this << QLatin1StringView(literal);
  }
  void whole(long long number) {
    if (bound_) {
      mark(QVariant(static_cast<qlonglong>(number)));
      return;
    }
    *this << QString::number(number);
  }
  // A number with decimals, written as its shortest decimal form.
  void decimal(const QString& literal, double value) {
    if (bound_) {
      mark(QVariant(value));
      return;
    }
    *this << literal;
  }
  void text(const QString& value) {
    if (bound_) {
      mark(QVariant(value));
      return;
    }
    *this << textLiteral(value);
  }

  // The check; its text one of `texts` when given.
  EntryQuery take(CheckTexts* texts = nullptr) {
    if (latin1_) out_.text = texts ? texts->text(letters_) : fromLetters(letters_);
    return std::move(out_);
  }

 private:
  void mark(QVariant value) {
    *this << QLatin1StringView("?");
    out_.values.push_back(std::move(value));
  }
  // A part beyond Latin-1: the text goes on as a text.
  void endLatin1() {
    if (!latin1_) return;
    out_.text = fromLetters(letters_);
    latin1_ = false;
  }

  bool bound_;
  bool latin1_;          // the text so far is in letters_
  std::string letters_;  // the bound form's text while it is Latin-1
  EntryQuery out_;
};

QString minuteWindow(OleDate vtime) {
  QueryWriter writer(Form::Literal);
  writer.second(vtime);
  return writer.take().text;
}

bool isNull(const QVariant& value) {
  return !value.isValid() || value.isNull();
}

// " AND column=N", or " AND column IS NULL" for a value the row does not have.
QString wholeCondition(const char* column, const QVariant& value) {
  QString text = QStringLiteral(" AND ") + QLatin1String(column);
  if (isNull(value)) return text + QStringLiteral(" IS NULL");
  return text + QLatin1Char('=') + QString::number(std::llround(value.toDouble()));
}

// The method condition of the template test: the copy stores a template
// row's empty method as 0 (typed by hand), so a stored entry of method 0 or
// of none is the row's entry when the row has 0 or none.
QString methodCondition(const QVariant& value) {
  const std::int16_t method = common::methodOf(value);
  if (method == 0) return QStringLiteral(" AND (method IS NULL OR method=0)");
  return QStringLiteral(" AND method=") + QString::number(method);
}

// The rapid mark of the template test, empty read as not rapid as the copy
// stores it.
QString rapidCondition(const QVariant& value) {
  if (!isNull(value) && value.toBool()) return QStringLiteral(" AND rapid<>0");
  return QStringLiteral(" AND (rapid IS NULL OR rapid=0)");
}

// " AND column IS NULL" for a value the row does not have, else the
// condition that the stored amount reads as the same amount at one decimal.
QString tenthCondition(const char* column, const QVariant& value, Storage storage) {
  if (isNull(value)) return QStringLiteral(" AND ") + QLatin1String(column) + QStringLiteral(" IS NULL");
  const double tenth = storage == Storage::Single ? roundToTenth(static_cast<float>(value.toDouble()))
                                                  : roundToTenth(value.toDouble());
  return sameTenth(QLatin1String(column), tenth, storage);
}

// A bound of a one-decimal range, given in hundredths (215 for 2.15): as
// written for a column of doubles, or as the single-precision number the
// decimal reads as, for a column of singles.
void writeBound(QueryWriter& out, long long hundredths, Storage storage) {
  if (out.bound() && storage == Storage::Double) {
    // The double nearest to the decimal, as the engine reads the literal: one
    // division of two exact numbers, rounded once.
    out.decimal(QString(), static_cast<double>(hundredths) / 100.0);
    return;
  }
  const long long magnitude = hundredths < 0 ? -hundredths : hundredths;
  char buffer[32];
  const int length = std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", hundredths < 0 ? "-" : "",
                                   magnitude / 100, magnitude % 100);
  double value = 0;
  std::from_chars(buffer, buffer + length, value);
  if (storage == Storage::Double) {
    out.decimal(QString::fromLatin1(buffer, length), value);
    return;
  }
  float single = 0;
  std::from_chars(buffer, buffer + length, single);
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(single));
  if (error != std::errc()) {
    out.decimal(QString::fromLatin1(buffer, length), value);
    return;
  }
  out.decimal(QString::fromLatin1(buffer, end - buffer), static_cast<double>(single));
}

// Amounts round to one decimal with halves away from zero, so the range of
// a positive amount includes its lower end, that of a negative one its upper
// end, and that of 0 neither.
void writeSameTenth(QueryWriter& out, QLatin1StringView column, double tenth, Storage storage) {
  const long long tenths = std::llround(tenth * 10);
  out << QLatin1StringView(" AND ") << column << QLatin1StringView(tenths > 0 ? " >= " : " > ");
  writeBound(out, tenths * 10 - 5, storage);
  out << QLatin1StringView(" AND ") << column << QLatin1StringView(tenths < 0 ? " <= " : " < ");
  writeBound(out, tenths * 10 + 5, storage);
}

// The column itself on the left, so that the engine compares as it does for
// texts (without regard to case); the right side names the text as stored by
// the writers (one trailing blank) and as stored without it.
void writeTextEquals(QueryWriter& out, QLatin1StringView column, const QString& text) {
  const QString compared = comparedText(text);
  if (compared.isEmpty()) {
    out << QLatin1StringView(" AND (") << column << QLatin1StringView(" IS NULL OR ") << column
        << QLatin1StringView(" = '' OR ") << column << QLatin1StringView(" = ' ')");
    return;
  }
  out << QLatin1StringView(" AND (") << column << QLatin1StringView(" = ");
  out.text(compared);
  out << QLatin1StringView(" OR ") << column << QLatin1StringView(" = ");
  out.text(compared + QLatin1Char(' '));
  out << QLatin1StringView(")");
}

// The lead, then " = N" for an event or " IS NULL" for none, then the tail.
void writeEventEquals(QueryWriter& out, QLatin1StringView lead, const common::EventCode& event,
                      QLatin1StringView tail) {
  out << lead;
  if (event) {
    out << QLatin1StringView(" = ");
    out.whole(*event);
  } else {
    out << QLatin1StringView(" IS NULL");
  }
  out << tail;
}

// "SELECT ID FROM <table> WHERE  vdate = #m/d/yyyy# AND (vtime = #hh:mm:ss#)":
// the opening every check shares. A file holds one patient, and the writers
// store its number or none (Null, 0): an entry is the same entry whatever
// number its writer stored, so no check names `pat_id`.
QueryWriter entryQueryHead(const char* table, OleDate vdate, OleDate vtime, Form form) {
  QueryWriter out(form);
  out << QLatin1StringView("SELECT ID FROM ") << QLatin1StringView(table) << QLatin1StringView(" WHERE ");
  out << QLatin1StringView(" vdate = ");
  out.day(vdate);
  out << QLatin1StringView(" AND (");
  out.second(vtime);
  out << QLatin1StringView(")");
  return out;
}

// The template test's text condition: added only when the text has more
// than blanks, then compared without trailing blanks on both sides.
QString templateTextCondition(const char* column, const QVariant& value) {
  QString text = comparedText(value.toString());
  if (text.trimmed().isEmpty()) return {};
  return textEquals(QLatin1String(column), text);
}

}  // namespace

QString CheckTexts::text(const std::string& latin1) {
  for (const Entry& entry : entries_) {
    if (entry.latin1 == latin1) return entry.text;
  }
  if (entries_.size() >= kKept) entries_.erase(entries_.begin());
  entries_.push_back({latin1, fromLetters(latin1)});
  return entries_.back().text;
}

QString sameTenth(const QString& column, double tenth, Storage storage) {
  QueryWriter out(Form::Literal);
  const QByteArray name = column.toLatin1();
  writeSameTenth(out, QLatin1StringView(name), tenth, storage);
  return out.take().text;
}

QString textEquals(const QString& column, const QString& text) {
  QueryWriter out(Form::Literal);
  const QByteArray name = column.toLatin1();
  writeTextEquals(out, QLatin1StringView(name), text);
  return out.take().text;
}

EntryQuery glucoseEntryQuery(OleDate vdate, OleDate vtime, int value, Form form, CheckTexts* texts) {
  QueryWriter out = entryQueryHead("glucose", vdate, vtime, form);
  out << QLatin1StringView(" AND (value = ");
  out.whole(value);
  out << QLatin1StringView(")");
  return out.take(texts);
}

EntryQuery pressureEntryQuery(OleDate vdate, OleDate vtime, int bpdia, int bpsys,
                              const common::EventCode& event, const QString& comment, Form form,
                              CheckTexts* texts) {
  QueryWriter out = entryQueryHead("pressure", vdate, vtime, form);
  out << QLatin1StringView(" AND BPDIA = ");
  out.whole(bpdia);
  out << QLatin1StringView(" AND BPSYS = ");
  out.whole(bpsys);
  writeEventEquals(out, QLatin1StringView(" AND event"), event, QLatin1StringView(""));
  writeTextEquals(out, QLatin1StringView("comment"), comment);
  return out.take(texts);
}

EntryQuery insulinEntryQuery(OleDate vdate, OleDate vtime, double bolusie, double basalie,
                             const QString& desc, Form form, CheckTexts* texts) {
  QueryWriter out = entryQueryHead("insulin", vdate, vtime, form);
  writeSameTenth(out, QLatin1StringView("bolusie"), roundToTenth(bolusie), Storage::Double);
  writeSameTenth(out, QLatin1StringView("basalie"), roundToTenth(basalie), Storage::Double);
  if (!comparedText(desc).isEmpty()) writeTextEquals(out, QLatin1StringView("desc"), desc);
  return out.take(texts);
}

EntryQuery medicalEntryQuery(OleDate vdate, OleDate vtime, float value, const QString& desc, Form form,
                             CheckTexts* texts) {
  QueryWriter out = entryQueryHead("medicaldata", vdate, vtime, form);
  writeSameTenth(out, QLatin1StringView("value"), roundToTenth(value), Storage::Single);
  if (!comparedText(desc).isEmpty()) writeTextEquals(out, QLatin1StringView("desc"), desc);
  return out.take(texts);
}

EntryQuery activityEntryQuery(OleDate vdate, OleDate vtime, int value, const QString& desc, Form form,
                              CheckTexts* texts) {
  QueryWriter out = entryQueryHead("activities", vdate, vtime, form);
  out << QLatin1StringView(" AND value = ");
  out.whole(value);
  writeTextEquals(out, QLatin1StringView("desc"), desc);
  return out.take(texts);
}

EntryQuery intakeEntryQuery(OleDate vdate, OleDate vtime, double value, const QString& desc, Form form,
                            CheckTexts* texts) {
  QueryWriter out = entryQueryHead("intakes", vdate, vtime, form);
  writeSameTenth(out, QLatin1StringView("value"), roundToTenth(value), Storage::Double);
  writeTextEquals(out, QLatin1StringView("desc"), desc);
  return out.take(texts);
}

EntryQuery eventEntryQuery(OleDate vdate, OleDate vtime, const common::EventCode& event,
                           const QString& comment, Form form, CheckTexts* texts) {
  QueryWriter out = entryQueryHead("EventProt", vdate, vtime, form);
  writeEventEquals(out, QLatin1StringView(" AND (event"), event, QLatin1StringView(")"));
  writeTextEquals(out, QLatin1StringView("comment"), comment);
  return out.take(texts);
}

QString templateDuplicateQuery(int kind, bool pump, OleDate day, const TemplateRowValues& row) {
  const char* table = "insulin";
  if (kind == 2 && pump) table = "insulinpump";
  if (kind == 3) table = "intakes";
  if (kind == 4) table = "activities";
  if (kind == 5) table = "medicaldata";
  QString text = QStringLiteral("SELECT count(vdate) as chnt FROM ") + QLatin1String(table) +
                 QStringLiteral(" WHERE vdate=") + SQL_FormatDate(day) + QStringLiteral(" AND (") +
                 minuteWindow(row.vtime.toDouble()) + QLatin1Char(')');
  switch (kind) {
    case 2:
      if (pump) {
        // The copy writes amount = bolusie, type 1, profile = event - 113.
        text += tenthCondition("amount", row.bolusie, Storage::Double) + QStringLiteral(" AND type=1") +
                templateTextCondition("desc", row.desc) + wholeCondition("event", row.event) +
                templateTextCondition("comment", row.comment);
        break;
      }
      text += tenthCondition("bolusie", row.bolusie, Storage::Double) +
              tenthCondition("basalie", row.basalie, Storage::Double) +
              templateTextCondition("desc", row.desc) + wholeCondition("event", row.event) +
              methodCondition(row.method) + templateTextCondition("comment", row.comment) +
              rapidCondition(row.rapid);
      break;
    case 3:
      // The meal copy writes no method: none is compared.
      text += tenthCondition("value", row.value, Storage::Double) + templateTextCondition("desc", row.desc) +
              wholeCondition("event", row.event) + templateTextCondition("comment", row.comment);
      break;
    case 4:
      text += wholeCondition("value", row.value) + templateTextCondition("desc", row.desc) +
              wholeCondition("event", row.event) + templateTextCondition("comment", row.comment);
      break;
    case 5:
      text += tenthCondition("value", row.value, Storage::Single) + templateTextCondition("desc", row.desc) +
              wholeCondition("event", row.event);
      if (!isNull(row.oadtype) && row.oadtype.toInt() > 0) text += wholeCondition("oadtype", row.oadtype);
      text += templateTextCondition("comment", row.comment);
      break;
    default:
      break;
  }
  return text;
}

}  // namespace zevaro::database
