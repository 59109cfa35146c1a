/*
 * Builds the SQL text of the chronological protocol and of the event list; the text is returned to
 * the caller and nothing is run here. Both builders make one condition from period, time window
 * and weekdays, append it to a SELECT per table and join the results with UNION. The SELECTs of a
 * query must therefore keep the same columns in the same order, and their tables need vdate and
 * vtime. A constant iType tells the reader of a row which kind of entry it is, but the numbering
 * belongs to the query: 5 is medicaldata in the protocol and EventProt in the event list.
 */
#include "database/sql_protocol.h"

#include <QStringList>
#include <array>

#include "common/language_text.h"
#include "database/insulin_groups.h"
#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"

namespace zevaro::database {

using namespace Qt::Literals::StringLiterals;

namespace {

// A text value in the engine's double-quoted form: a quote inside the text is
// doubled, so the text can never end the literal.
QString quotedText(const QString& text) {
  QString doubled = text;
  // A text of 5" x comes out as "5"" x", and an empty text as a pair of quotes.
  doubled.replace(u'"', QStringLiteral("\"\""));
  return u'"' + doubled + u'"';
}

// The bit is a position, not a mask: 4 is tested as 1 << 4, which is 16. It also differs from the
// iType inside the text, where bit 4 yields 3. The text must end in a blank, because the condition
// beginning with WHERE is appended directly.
struct ProtocolSelect {
  int bit;
  const char16_t* select;
};

// The mark prefix of a glucose reading: bloodtype 1 "P+", 2 "K+", 3 "F+"; any
// other bloodtype (0 plain, 255 sensor) has none, so the reading is kept.
constexpr std::array<ProtocolSelect, 7> kProtocolSelects = {{
    {0,
     u"SELECT id, vdate, vtime, event, cstr(Choose(IIf([bloodtype]>=1 AND "
     u"[bloodtype]<=3,[bloodtype],0)+1,\"\", "
     u"\"P+\", \"K+\", \"F+\")+cstr(value)) as [ivalue],\"\" as sDesc, cint(\"0\") as iType, comment, method "
     u"from glucose "},
    {1,
     u"SELECT id, vdate, vtime, event, cstr(bolusie+basalie) as [ivalue], desc as sDesc, cint(\"2\") as "
     u"iType, "
     u"comment, method from insulin "},
    {4,
     u"SELECT id, vdate, vtime, event, value as [ivalue], desc as sDesc, cint(\"3\") as iType, comment, "
     u"method  "
     u"from intakes "},
    {5,
     u"SELECT id, vdate, vtime, event, value as [ivalue], desc as sDesc, cint(\"4\") as iType, comment, "
     u"method "
     u"from activities "},
    {6,
     u"SELECT id, vdate, vtime, cint(\"0\") as event, typ as [ivalue], \"\" as  sDesc, cint(\"10\") as "
     u"iType, "
     u"left$(mMemo&\"\",255) as comment,method  from patdat_doctor "},
    {7,
     u"SELECT id, vdate, vtime, event, cstr(BPSYS)+ \"/\"+ cstr( BPDIA ) +\"  P:\"&cstr(BPPulse)  as "
     u"[ivalue], "
     u"\"\" as sDesc , cint(\"1\") as iType, comment,method  from pressure "},
    {8,
     u"SELECT id, vdate, vtime, event, value as [ivalue], desc as sDesc, cint(\"5\") as iType, comment, "
     u"method "
     u"from medicaldata "},
}};

// The result starts with AND, so it can only follow a finished condition.
QString eventCondition(const QVariant& filter) {
  const auto normalized = normalizeEventFilter(filter);
  if (!normalized) return QStringLiteral(" AND (event BETWEEN 1 and 0) ");
  if (normalized->isRange) return u" AND (event "_s + normalized->rangeText + u") "_s;
  // 0 to 2 stand for groups here, so a filter cannot pick the single event codes 0, 1 or 2. Codes
  // 100 to 140 are covered by group 0 but by neither 1 nor 2.
  switch (normalized->number) {
    case 0:
      return QStringLiteral(" AND (event BETWEEN 70 AND 140) ");
    case 1:
      return QStringLiteral(" AND (event BETWEEN 70 AND 85) ");
    case 2:
      return QStringLiteral(" AND (event BETWEEN 86 AND 99) ");
    default:
      return u" AND (event ="_s + QString::number(normalized->number) + u')';
  }
}

}  // namespace

QString SQL_ChronoProtocol(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                           const QString& days, qint32 kindMask) {
  fragments::enter("SQL_ChronoProtocol");
  const QString condition = u"WHERE "_s + fragments::period(dateFrom, dateUntil) + u" AND"_s +
                            fragments::timeWindow(timeFrom, timeUntil) + weekdayClause(days) +
                            u" ORDER by vdate, vtime"_s;
  QStringList selects;
  for (const auto& entry : kProtocolSelects) {
    // Bits without a table entry add nothing: a mask of 3 joins glucose and insulin, while 512
    // alone leaves the list and the query empty.
    if (kindMask & (1 << entry.bit)) selects << QString::fromUtf16(entry.select) + condition;
  }
  QString sql = selects.join(QStringLiteral(" UNION "));
  // The pump log's doses, as insulin lines: each row a dose of its own (the
  // table has no ids, so two equal doses at one time stay two lines), none
  // an entry that opens.
  if ((kindMask & kProtocolInsulin) && (kindMask & kProtocolPumpLog)) {
    // The insulin bit is set on this path, so sql already holds a SELECT and the addition may
    // begin with UNION ALL.
    const QString doses =
        u"("_s + insulin_sql::kPumpBolus + u" + "_s + insulin_sql::kPumpBasal + u")>0 AND "_s;
    // mid(6) cuts the six characters "WHERE " so that the dose test can come first; a change to
    // the start of the condition must change this number too.
    sql +=
        u" UNION ALL SELECT cint(\"-1\") as id, vdate, vtime, event, cstr(amount) as [ivalue], desc as "
        u"sDesc, "
        u"cint(\"2\") as iType, comment, cint(\"-1\") as method from insulinpump WHERE "_s +
        doses + condition.mid(6);
  }
  return sql;
}

QString SQL_Events(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                   const QString& days, const QVariant& eventFilter, const QString& unitText) {
  fragments::enter("SQL_Events");
  QString window;
  // Equal times take this branch: 08:00 to 08:00 covers 08:00:00 to 08:00:59.
  if (timeUntil >= timeFrom) {
    window = u" (vtime BETWEEN "_s + SQL_FormatTime(timeFrom) + u" AND "_s + SQL_FormatWindowEnd(timeUntil) +
             u") "_s;
  } else {
    // A window over midnight is split in two: 22:00 to 06:00 becomes 22:00 to 23:59:59 or 00:00 to
    // 06:00:59. The outer brackets are needed because AND binds tighter than OR; without them the
    // second half would escape the period.
    window = u"( (vtime BETWEEN "_s + SQL_FormatTime(timeFrom) + u" AND #23:59:59#) OR "_s +
             u" (vtime BETWEEN #00:00# AND "_s + SQL_FormatWindowEnd(timeUntil) + u") ) "_s;
  }
  const QString condition = u"WHERE "_s + fragments::period(dateFrom, dateUntil) + u" AND "_s + window +
                            weekdayClause(days) + eventCondition(eventFilter) + u" ORDER by vdate, vtime"_s;

  // The insulin comment: total units, a blank, the unit text, " -", the stored
  // comment and "%"; the unit text and the blank and dash around it form one
  // text value.
  const QString insulinComment = u"(insulin.basalie+insulin.bolusie) &"_s +
                                 quotedText(u' ' + unitText + u" -"_s) + u"& insulin.comment &\"%\""_s;
  // With 4 basal and 6 bolus units, unit text IE and stored comment x, the insulin row's comment
  // reads "10 IE -x%".
  const QStringList selects = {
      u"SELECT id, vdate, vtime, event,  comment,cint(\"0\") as iType from glucose "_s + condition,
      u"SELECT id, vdate, vtime, event, comment, cint(\"1\") as iType  from pressure "_s + condition,
      u"SELECT id, vdate, vtime, event, "_s + insulinComment +
          u" as comment, cint(\"2\") as iType  from insulin "_s + condition,
      u"SELECT id, vdate, vtime, event,  comment, cint(\"3\") as iType  from intakes "_s + condition,
      u"SELECT id, vdate, vtime, event, comment, cint(\"4\") as iType  from activities "_s + condition,
      u"SELECT id, vdate, vtime, event, comment, cint(\"5\") as iType  from EventProt "_s + condition,
  };
  // UNION merges rows that are equal in every column. iType differs between the SELECTs, so rows
  // of two tables stay apart.
  return selects.join(QStringLiteral(" UNION "));
}

QString SQL_Events(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                   const QString& days, const QVariant& eventFilter) {
  // Without the language text the unit is empty, which leaves two blanks before the dash in the
  // insulin comment.
  return SQL_Events(dateFrom, dateUntil, timeFrom, timeUntil, days, eventFilter,
                    common::loadres(5412).value_or(QString()));
}

// The overloads differ in their number of arguments: six, seven or eight. This one passes through
// the six-argument form, so its unit text is the language text as well.
QString SQL_Events(qint16 unused, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                   const QString& unusedText, const QString& days, const QVariant& eventFilter) {
  (void)unused, (void)unusedText;
  return SQL_Events(dateFrom, dateUntil, timeFrom, timeUntil, days, eventFilter);
}

}  // namespace zevaro::database
