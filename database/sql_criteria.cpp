/*
 * Checks condition texts that come from outside and turns them into pieces of SQL. A normaliser
 * matches the text against an anchored pattern and rebuilds it from the captured parts, so
 * keywords come from literals here and numbers are written anew. The clause functions call a
 * normaliser and map its three answers: an empty text gives no clause, a normal form gives a
 * condition, and nullopt gives a condition that is false for each row. The only state kept between
 * calls is the compiled patterns.
 */
#include "database/sql_criteria.h"

#include <QRegularExpression>
#include <QStringList>

namespace zevaro::database {

using namespace Qt::Literals::StringLiterals;

namespace {

// A decimal number with an optional sign and a "." decimal point.
const QString kNumber = QStringLiteral(R"([+-]?(?:\d+(?:\.\d*)?|\.\d+))");

// Writes a validated number in one form: no "+" sign, no leading or trailing
// decimal point ("5." -> "5", ".5" -> "0.5", "-.5" -> "-0.5").
QString canonicalNumber(QString number) {
  // Expects text that kNumber has matched, which rules out a lone ".". The sign comes off first so
  // that the test for a leading point sees the digits: "-.5" becomes ".5", then "0.5", then
  // "-0.5".
  if (number.startsWith(u'+')) number.remove(0, 1);
  const bool negative = number.startsWith(u'-');
  if (negative) number.remove(0, 1);
  if (number.endsWith(u'.')) number.chop(1);
  if (number.startsWith(u'.')) number.prepend(u'0');
  return negative ? u'-' + number : number;
}

// Splits a comma list of whole numbers within [low, high]; nullopt when any
// item is not such a number or the list has an empty item.
std::optional<QStringList> wholeNumberList(const QString& text, int low, int high) {
  // Six digits at most keep toInt() from overflowing; the caller's range is tested afterwards.
  static const QRegularExpression item(QStringLiteral(R"(^\s*(\d{1,6})\s*$)"));
  QStringList numbers;
  // split() keeps empty parts, so "2," yields "2" and "", and the empty one is refused. With the
  // range 1 to 7, "2, 03" becomes "2,3"; duplicates are kept.
  for (const QString& part : text.split(u',')) {
    const auto match = item.match(part);
    if (!match.hasMatch()) return std::nullopt;
    const int value = match.captured(1).toInt();
    if (value < low || value > high) return std::nullopt;
    numbers << QString::number(value);
  }
  return numbers;
}

}  // namespace

std::optional<QString> normalizeWeekdays(const QString& days) {
  const QString trimmed = days.trimmed();
  // Only a lone 0 means every day. In a list it is out of range, so "0,2" is invalid.
  if (trimmed.isEmpty() || trimmed == u"0"_s) return QString();
  const auto numbers = wholeNumberList(trimmed, 1, 7);
  if (!numbers) return std::nullopt;
  return numbers->join(u',');
}

std::optional<QString> normalizeValueCondition(const QString& criteria) {
  const QString trimmed = criteria.trimmed();
  if (trimmed.isEmpty()) return QString();

  // arg() fills each %1, so one call serves both numbers of BETWEEN. kNumber has no capturing
  // groups of its own, which keeps the captures below at 1 and 2; a plain group added there would
  // shift them.
  static const QRegularExpression comparison(QStringLiteral(R"(^(<>|<=|>=|=|<|>)\s*(%1)$)").arg(kNumber));
  static const QRegularExpression between(QStringLiteral(R"(^BETWEEN\s+(%1)\s+AND\s+(%1)$)").arg(kNumber),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression in(QStringLiteral(R"(^IN\s*\((.*)\)$)"),
                                     QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression number(QStringLiteral(R"(^\s*(%1)\s*$)").arg(kNumber));

  if (const auto m = comparison.match(trimmed); m.hasMatch())
    return m.captured(1) + u' ' + canonicalNumber(m.captured(2));
  if (const auto m = between.match(trimmed); m.hasMatch())
    return u"BETWEEN "_s + canonicalNumber(m.captured(1)) + u" AND "_s + canonicalNumber(m.captured(2));
  if (const auto m = in.match(trimmed); m.hasMatch()) {
    QStringList items;
    // "IN ()" gives one empty part and is refused, so no empty list reaches the SQL.
    for (const QString& part : m.captured(1).split(u',')) {
      const auto item = number.match(part);
      if (!item.hasMatch()) return std::nullopt;
      items << canonicalNumber(item.captured(1));
    }
    return u"IN ("_s + items.join(u',') + u')';
  }
  return std::nullopt;
}

std::optional<QString> normalizeBloodTypes(const QString& bloodTypes) {
  const QString trimmed = bloodTypes.trimmed();
  if (trimmed.isEmpty()) return QString();
  // Unlike the weekday and type lists, "0" is no shortcut for everything here: it selects blood
  // type 0.
  const auto numbers = wholeNumberList(trimmed, 0, 255);
  if (!numbers) return std::nullopt;
  return numbers->join(u',');
}

std::optional<QString> normalizeTypeList(const QString& types) {
  const QString trimmed = types.trimmed();
  if (trimmed.isEmpty() || trimmed == u"0"_s) return QString();
  const auto numbers = wholeNumberList(trimmed, 0, 32767);
  if (!numbers) return std::nullopt;
  return numbers->join(u',');
}

std::optional<QString> normalizeOrderText(const QString& order) {
  const QString trimmed = order.trimmed();
  if (trimmed.isEmpty()) return QString();
  // Parentheses, quotes and operators do not match, so an item cannot be an expression. "vdate ,
  // vtime desc" becomes "vdate, vtime DESC". Whether the column exists is not checked here.
  static const QRegularExpression item(
      QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)?)(?:\s+(ASC|DESC))?\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  QStringList items;
  for (const QString& part : trimmed.split(u',')) {
    const auto m = item.match(part);
    if (!m.hasMatch()) return std::nullopt;
    QString column = m.captured(1);
    if (m.hasCaptured(2)) column += u' ' + m.captured(2).toUpper();
    items << column;
  }
  return items.join(u", "_s);
}

std::optional<EventFilter> normalizeEventFilter(const QVariant& filter) {
  EventFilter result;
  if (filter.typeId() == QMetaType::QString) {
    const QString text = filter.toString();
    if (text.contains(u"BET"_s)) {
      static const QRegularExpression range(
          QStringLiteral(R"(^\s*BETWEEN\s+(\d{1,5})\s+AND\s+(\d{1,5})\s*$)"),
          QRegularExpression::CaseInsensitiveOption);
      const auto m = range.match(text);
      if (!m.hasMatch()) return std::nullopt;
      result.isRange = true;
      result.rangeText = u" BETWEEN "_s + QString::number(m.captured(1).toInt()) + u" and "_s +
                         QString::number(m.captured(2).toInt());
      return result;
    }
    // An empty text does not match and is invalid, whereas a variant without a value counts as 0
    // below.
    static const QRegularExpression whole(QStringLiteral(R"(^\s*([+-]?\d{1,6})\s*$)"));
    const auto m = whole.match(text);
    if (!m.hasMatch()) return std::nullopt;
    result.number = m.captured(1).toInt();
  } else if (!filter.isValid() || filter.isNull()) {
    return result;  // a value never assigned counts as 0
  } else {
    bool ok = false;
    const double value = filter.toDouble(&ok);
    // A number with a fraction is refused rather than rounded: 2.5 casts to 2, which differs.
    if (!ok || value != static_cast<double>(static_cast<long long>(value))) return std::nullopt;
    if (value < -32768.0 || value > 32767.0) return std::nullopt;
    result.number = static_cast<int>(value);
    return result;
  }
  if (result.number < -32768 || result.number > 32767) return std::nullopt;
  return result;
}

QString weekdayClause(const QString& days) {
  // Both tests are needed: an engaged but empty result means no restriction, while nullopt has to
  // go on to the clause that matches no row.
  const auto list = normalizeWeekdays(days);
  if (list && list->isEmpty()) return QString();
  // Weekday numbers run from 1 to 7, so an invalid list becomes IN (0).
  return u" AND (weekday(vdate) IN ("_s + list.value_or(QStringLiteral("0")) + u") )"_s;
}

QString valueClause(const QString& criteria) {
  const auto condition = normalizeValueCondition(criteria);
  if (condition && condition->isEmpty()) return QString();
  return u" AND (value "_s + condition.value_or(QStringLiteral("BETWEEN 1 AND 0")) + u") "_s;
}

QString bloodTypeClause(const QString& types) {
  const auto list = normalizeBloodTypes(types);
  if (list && list->isEmpty()) return QString();
  // Bloodtype codes are never negative, so an invalid list becomes IN (-1).
  return u" AND ("_s + QLatin1StringView(kStoredBloodType) + u" IN ("_s +
         list.value_or(QStringLiteral("-1")) + u") ) "_s;
}

QString valueClauseWithoutValueColumn(const QString& criteria) {
  if (normalizeValueCondition(criteria)) return QString();
  return QStringLiteral(" AND (1=0) ");
}

}  // namespace zevaro::database
