#include "platform/jet/jet_sql.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "platform/automation/ole_date.h"
#include "platform/jet/jet_errors.h"
#include "platform/jet/jet_values.h"

namespace zevaro::jet {
namespace {

// The limits of a statement: its length in characters and the depth of its
// parentheses. A text beyond them is refused before any further work.
constexpr qsizetype kMaxStatementLength = 64000;
constexpr int kMaxNesting = 100;
// The most arguments of one call of a function.
constexpr int kMaxArguments = 100;

enum class Tok { Word, Identifier, Text, Number, Op, Open, Close, Comma, Semicolon };

struct Token {
  Tok kind;
  QString text;  // as it goes into the SQLite text
  QString word;  // Word: lower-case name, for keyword tests
};

bool isWord(const Token& t, const char* lowerName) {
  return t.kind == Tok::Word && t.word == QLatin1String(lowerName);
}

QString quoteText(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Words that end an operand when an operator's operands are searched for.
const QSet<QString>& clauseWords() {
  static const QSet<QString> words = {"select", "from",   "where", "and",   "or",       "not",   "between",
                                      "in",     "is",     "like",  "as",    "on",       "by",    "order",
                                      "group",  "having", "union", "all",   "distinct", "when",  "then",
                                      "else",   "end",    "case",  "set",   "values",   "into",  "join",
                                      "left",   "right",  "inner", "outer", "asc",      "desc",  "insert",
                                      "delete", "update", "xor",   "eqv",   "imp",      "limit", "escape"};
  return words;
}

bool isClauseWord(const Token& t) {
  return t.kind == Tok::Word && clauseWords().contains(t.word);
}

// True when the token ends an operand, so that a following + or - is binary.
bool endsOperand(const Token& t) {
  switch (t.kind) {
    case Tok::Identifier:
    case Tok::Text:
    case Tok::Number:
    case Tok::Close:
      return true;
    case Tok::Word:
      return !isClauseWord(t) || t.word == "end";
    default:
      return false;
  }
}

struct Failure {
  long number;
  QString text;
};

class Tokenizer {
 public:
  explicit Tokenizer(const QString& text) : s_(text) {}

  std::vector<Token> run() {
    std::vector<Token> tokens;
    while (pos_ < s_.size()) {
      const QChar c = s_[pos_];
      if (c.isSpace()) {
        ++pos_;
      } else if (c == '"' || c == '\'') {
        tokens.push_back({Tok::Text, quoteText(quoted(c)), {}});
      } else if (c == '[') {
        const qsizetype end = s_.indexOf(QLatin1Char(']'), pos_ + 1);
        if (end < 0) throw Failure{error::kSyntaxError, QStringLiteral("Missing ] in the query text.")};
        tokens.push_back({Tok::Identifier, quoteIdentifier(s_.mid(pos_ + 1, end - pos_ - 1)), {}});
        pos_ = end + 1;
      } else if (c == '#') {
        const qsizetype end = s_.indexOf(QLatin1Char('#'), pos_ + 1);
        const QString inner = end < 0 ? QString() : s_.mid(pos_ + 1, end - pos_ - 1);
        const QString value = jetDateLiteral(inner);
        if (value.isEmpty()) {
          throw Failure{error::kSyntaxError,
                        QStringLiteral("Syntax error in date in query expression '#%1#'.").arg(inner)};
        }
        tokens.push_back({Tok::Number, value, {}});
        pos_ = end + 1;
      } else if (c.isDigit() || (c == '.' && pos_ + 1 < s_.size() && s_[pos_ + 1].isDigit() &&
                                 (tokens.empty() || !endsOperand(tokens.back())))) {
        tokens.push_back({Tok::Number, number(), {}});
      } else if (c.isLetter() || c == '_') {
        const qsizetype start = pos_;
        while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == '_')) ++pos_;
        QString name = s_.mid(start, pos_ - start);
        if (pos_ < s_.size() && s_[pos_] == '$') ++pos_;  // left$ is left
        tokens.push_back({Tok::Word, name, name.toLower()});
      } else if (c == '(') {
        tokens.push_back({Tok::Open, QStringLiteral("("), {}});
        ++pos_;
      } else if (c == ')') {
        tokens.push_back({Tok::Close, QStringLiteral(")"), {}});
        ++pos_;
      } else if (c == ',') {
        tokens.push_back({Tok::Comma, QStringLiteral(","), {}});
        ++pos_;
      } else if (c == '?') {
        tokens.push_back({Tok::Number, QStringLiteral("?"), {}});  // a parameter
        ++pos_;
      } else if (c == ';') {
        tokens.push_back({Tok::Semicolon, QStringLiteral(";"), {}});
        ++pos_;
      } else {
        tokens.push_back({Tok::Op, op(), {}});
      }
    }
    return tokens;
  }

 private:
  QString quoted(QChar quote) {
    QString value;
    ++pos_;
    while (true) {
      if (pos_ >= s_.size()) throw Failure{error::kSyntaxError, QStringLiteral("Missing closing quote.")};
      if (s_[pos_] == quote) {
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == quote) {
          value += quote;
          pos_ += 2;
          continue;
        }
        ++pos_;
        return value;
      }
      value += s_[pos_++];
    }
  }

  QString number() {
    const qsizetype start = pos_;
    while (pos_ < s_.size() && s_[pos_].isDigit()) ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      while (pos_ < s_.size() && s_[pos_].isDigit()) ++pos_;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      qsizetype p = pos_ + 1;
      if (p < s_.size() && (s_[p] == '+' || s_[p] == '-')) ++p;
      if (p < s_.size() && s_[p].isDigit()) {
        while (p < s_.size() && s_[p].isDigit()) ++p;
        pos_ = p;
      }
    }
    QString text = s_.mid(start, pos_ - start);
    if (text.startsWith('.')) text.prepend('0');
    return text;
  }

  QString op() {
    static const char* twoChar[] = {"<>", "<=", ">=", "!=", "=="};
    for (const char* candidate : twoChar) {
      if (s_.mid(pos_, 2) == QLatin1String(candidate)) {
        pos_ += 2;
        return QString::fromLatin1(candidate);
      }
    }
    const QChar c = s_[pos_++];
    static const QString allowed = QStringLiteral("=<>+-*/&.^\\%!");
    if (!allowed.contains(c)) {
      throw Failure{error::kSyntaxError, QStringLiteral("Invalid character '%1' in the query text.").arg(c)};
    }
    return QString(c);
  }

  const QString& s_;
  qsizetype pos_ = 0;
};

// Binding strength of a binary operator in the original dialect (higher binds
// tighter); 0 for tokens that are no arithmetic or text operator.
int strength(const Token& t) {
  if (t.kind == Tok::Word) return t.word == "mod" ? 4 : 0;
  if (t.kind != Tok::Op) return 0;
  const QString& o = t.text;
  if (o == "^") return 6;
  if (o == "*" || o == "/" || o == "%") return 5;
  if (o == "\\") return 4;
  if (o == "+" || o == "-") return 3;
  if (o == "&") return 2;
  return 0;  // comparisons and the rest end an operand
}

// Rewrites every binary & and + as a call of the engine's text-aware
// function, with the operands the original dialect gives them: operators bind
// by their strength, equal strengths from the left. The tokens are read once
// from the front (operands are built at their ends and fronts only), so the
// work grows with the length of the text, however long a chain of operators.
class TextOperatorRewriter {
 public:
  explicit TextOperatorRewriter(std::vector<Token>& tokens) : t_(tokens) {}

  void run() {
    std::deque<Token> out;
    walk(out, 0);
    if (pos_ < t_.size()) throw Failure{error::kSyntaxError, QStringLiteral("Missing ( in the query text.")};
    t_.assign(std::make_move_iterator(out.begin()), std::make_move_iterator(out.end()));
  }

 private:
  using Fragment = std::deque<Token>;

  // Copies tokens up to the close of the current group (not taken), turning
  // every operand and its operators into one expression.
  void walk(Fragment& out, int depth) {
    while (pos_ < t_.size()) {
      const Token& k = t_[pos_];
      if (k.kind == Tok::Close) {
        if (depth == 0) throw Failure{error::kSyntaxError, QStringLiteral("Missing ( in the query text.")};
        return;
      }
      if (startsOperandOrGroup(k)) {
        Fragment expression = parse(1, depth);
        append(out, std::move(expression));
        continue;
      }
      out.push_back(t_[pos_++]);
    }
  }

  // The inside of a group whose ( is already copied, and its ).
  void group(Fragment& out, int depth) {
    if (depth + 1 > kMaxNesting) {
      throw Failure{error::kQueryTooComplex, QStringLiteral("Query is too complex.")};
    }
    walk(out, depth + 1);
    if (pos_ >= t_.size()) throw Failure{error::kSyntaxError, QStringLiteral("Missing ) in the query text.")};
    out.push_back(t_[pos_++]);
  }

  bool startsOperand(const Token& k) const {
    if (k.kind == Tok::Op) return k.text == "-" || k.text == "+";  // a sign
    return k.kind == Tok::Identifier || k.kind == Tok::Text || k.kind == Tok::Number ||
           (k.kind == Tok::Word && !isClauseWord(k));
  }

  // An expression of operators of at least the given strength. A run of the
  // same text operator becomes one call with many arguments (up to the
  // engine's limit of arguments per call), not calls nested as deep as the run
  // is long.
  Fragment parse(int minimum, int depth) {
    Fragment left = unary(depth);
    QString openCall;  // the function of a call that ends `left` and takes further arguments
    int arguments = 0;
    while (pos_ < t_.size()) {
      const Token& k = t_[pos_];
      const int own = strength(k);
      if (own < minimum || own == 0) break;
      const Token op = t_[pos_++];
      const bool text = op.kind == Tok::Op && (op.text == "&" || op.text == "+");
      if (pos_ >= t_.size() || !startsOperandOrGroup(t_[pos_])) {
        if (text) throw Failure{error::kSyntaxError, QStringLiteral("Missing operand.")};
        left.push_back(op);
        break;
      }
      Fragment right = parse(own + 1, depth);
      if (text) {
        const QString function = op.text == "&" ? QStringLiteral("jet_concat") : QStringLiteral("jet_add");
        if (openCall == function && arguments < kMaxArguments) {
          left.pop_back();  // the call's )
          ++arguments;
        } else {
          left.push_front({Tok::Open, QStringLiteral("("), {}});
          left.push_front({Tok::Word, function, function});
          openCall = function;
          arguments = 2;
        }
        left.push_back({Tok::Comma, QStringLiteral(","), {}});
        append(left, std::move(right));
        left.push_back({Tok::Close, QStringLiteral(")"), {}});
      } else {
        left.push_back(op);
        append(left, std::move(right));
        openCall.clear();
      }
    }
    return left;
  }

  bool startsOperandOrGroup(const Token& k) const { return k.kind == Tok::Open || startsOperand(k); }

  // Signs, then a group, a function call or a (qualified) name or literal.
  Fragment unary(int depth) {
    Fragment out;
    while (pos_ < t_.size() && t_[pos_].kind == Tok::Op && (t_[pos_].text == "-" || t_[pos_].text == "+")) {
      out.push_back(t_[pos_++]);
    }
    if (pos_ >= t_.size()) throw Failure{error::kSyntaxError, QStringLiteral("Missing operand.")};
    const Token& k = t_[pos_];
    if (k.kind == Tok::Open) {
      out.push_back(t_[pos_++]);
      group(out, depth);
      return out;
    }
    if (!startsOperand(k)) throw Failure{error::kSyntaxError, QStringLiteral("Missing operand.")};
    out.push_back(t_[pos_++]);
    if (k.kind == Tok::Word && pos_ < t_.size() && t_[pos_].kind == Tok::Open) {  // a function call
      out.push_back(t_[pos_++]);
      group(out, depth);
      return out;
    }
    // a qualified name: table.column, table.*
    while (pos_ + 1 < t_.size() && t_[pos_].kind == Tok::Op && t_[pos_].text == ".") {
      out.push_back(t_[pos_++]);
      out.push_back(t_[pos_++]);
    }
    return out;
  }

  static void append(Fragment& to, Fragment&& from) {
    if (to.size() < from.size()) {
      from.insert(from.begin(), std::make_move_iterator(to.begin()), std::make_move_iterator(to.end()));
      to = std::move(from);
      return;
    }
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  }

  std::vector<Token>& t_;
  size_t pos_ = 0;
};

void rewriteTextOperators(std::vector<Token>& t) {
  TextOperatorRewriter(t).run();
}

// IIf(condition, a, b) written as CASE WHEN condition THEN a ELSE b END, which
// the engine evaluates without calling back into a function for every row:
// the statistics evaluate nested IIf over every row of a quarter, many times
// a report. Only where both give the same value and the same errors: the
// condition is a comparison or a logical expression (its value is 0, 1 or
// Null, which IIf and CASE read alike), and the branches call no function
// (IIf evaluates both, CASE only the one taken). An expression of a select
// list without an alias keeps its text, since its text names its column (the
// outer query of a derived table reads it by that name); an IIf elsewhere
// written as one of those is kept too, so that an ordering of a union still
// names the column it sorts by.
class ConditionalRewriter {
 public:
  explicit ConditionalRewriter(std::vector<Token>& tokens) : t_(tokens) {}

  void run() {
    std::vector<std::pair<size_t, size_t>> keep = unnamedItems();
    for (const auto& [start, end] : keep) keptCalls(start, end);
    std::vector<Token> out;
    out.reserve(t_.size());
    size_t from = 0;
    for (const auto& [start, end] : keep) {
      rewrite(from, start, out);
      out.insert(out.end(), t_.begin() + static_cast<std::ptrdiff_t>(start),
                 t_.begin() + static_cast<std::ptrdiff_t>(end));
      from = end;
    }
    rewrite(from, t_.size(), out);
    t_ = std::move(out);
  }

 private:
  // The items without an AS at their top of every select list, in order;
  // an item inside one already kept is not listed again.
  std::vector<std::pair<size_t, size_t>> unnamedItems() const {
    std::vector<std::pair<size_t, size_t>> items;
    for (size_t select = 0; select < t_.size(); ++select) {
      if (!isWord(t_[select], "select")) continue;
      if (!items.empty() && select < items.back().second) continue;
      size_t start = select + 1;
      int depth = 0;
      bool named = false;
      for (size_t i = select + 1; i <= t_.size(); ++i) {
        const bool last = i == t_.size();
        if (!last && t_[i].kind == Tok::Open) ++depth;
        if (!last && t_[i].kind == Tok::Close && --depth < 0) {
          if (!named && start < i) items.emplace_back(start, i);
          break;
        }
        if (!last && depth != 0) continue;
        const bool ends = last || t_[i].kind == Tok::Comma || isWord(t_[i], "from") ||
                          isWord(t_[i], "union") || isWord(t_[i], "into");
        if (!ends) {
          named = named || isWord(t_[i], "as");
          continue;
        }
        if (!named) items.emplace_back(start, i);
        if (last || t_[i].kind != Tok::Comma) break;
        start = i + 1;
        named = false;
      }
    }
    return items;
  }

  // Notes the text of every IIf call in tokens [from, to).
  void keptCalls(size_t from, size_t to) {
    for (size_t i = from; i + 1 < to; ++i) {
      if (!isWord(t_[i], "iif") || t_[i + 1].kind != Tok::Open) continue;
      if (const size_t close = matchingClose(i + 1, to); close < to) kept_.insert(callText(i, close));
    }
  }

  QString callText(size_t name, size_t close) const {
    QString text;
    for (size_t i = name; i <= close; ++i) text += t_[i].text.toLower() + QChar(0);
    return text;
  }

  // Copies tokens [from, to) to out, each IIf call in them rewritten where it may be.
  void rewrite(size_t from, size_t to, std::vector<Token>& out) const {
    for (size_t i = from; i < to;) {
      const bool qualified = i > 0 && t_[i - 1].kind == Tok::Op && t_[i - 1].text == ".";
      if (!qualified && isWord(t_[i], "iif") && i + 1 < to && t_[i + 1].kind == Tok::Open) {
        if (const size_t close = matchingClose(i + 1, to); close < to) {
          if (kept_.contains(callText(i, close))) {
            out.insert(out.end(), t_.begin() + static_cast<std::ptrdiff_t>(i),
                       t_.begin() + static_cast<std::ptrdiff_t>(close + 1));
          } else {
            call(i, close, out);
          }
          i = close + 1;
          continue;
        }
      }
      out.push_back(t_[i++]);
    }
  }

  size_t matchingClose(size_t open, size_t to) const {
    int depth = 0;
    for (size_t i = open; i < to; ++i) {
      if (t_[i].kind == Tok::Open) ++depth;
      if (t_[i].kind == Tok::Close && --depth == 0) return i;
    }
    return to;
  }

  // The call at `name` whose ) is at `close`.
  void call(size_t name, size_t close, std::vector<Token>& out) const {
    std::vector<std::vector<Token>> arguments(1);
    int depth = 0;
    size_t start = name + 2;
    for (size_t i = start; i <= close; ++i) {
      if (i < close && t_[i].kind == Tok::Open) ++depth;
      if (i < close && t_[i].kind == Tok::Close) --depth;
      if (i == close || (depth == 0 && t_[i].kind == Tok::Comma)) {
        rewrite(start, i, arguments.back());
        if (i < close) arguments.emplace_back();
        start = i + 1;
      }
    }
    if (arguments.size() != 3 || !isCondition(arguments[0]) || !callsNothing(arguments[1]) ||
        !callsNothing(arguments[2])) {
      out.push_back(t_[name]);
      out.push_back(t_[name + 1]);
      for (size_t a = 0; a < arguments.size(); ++a) {
        if (a > 0) out.push_back({Tok::Comma, QStringLiteral(","), {}});
        out.insert(out.end(), arguments[a].begin(), arguments[a].end());
      }
      out.push_back(t_[close]);
      return;
    }
    const auto word = [](const char* text) {
      return Token{Tok::Word, QString::fromLatin1(text), QString::fromLatin1(text).toLower()};
    };
    const auto part = [&](const char* keyword, std::vector<Token>& tokens) {
      out.push_back(word(keyword));
      out.push_back({Tok::Open, QStringLiteral("("), {}});
      out.insert(out.end(), tokens.begin(), tokens.end());
      out.push_back({Tok::Close, QStringLiteral(")"), {}});
    };
    out.push_back(word("CASE"));
    part("WHEN", arguments[0]);
    part("THEN", arguments[1]);
    part("ELSE", arguments[2]);
    out.push_back(word("END"));
  }

  // A comparison or a logical operator at the top of the expression.
  static bool isCondition(const std::vector<Token>& tokens) {
    static const QSet<QString> comparisons = {"=", "<>", "<", ">", "<=", ">=", "!=", "=="};
    int depth = 0;
    for (const Token& k : tokens) {
      if (k.kind == Tok::Open) ++depth;
      if (k.kind == Tok::Close) --depth;
      if (depth != 0) continue;
      if (k.kind == Tok::Op && comparisons.contains(k.text)) return true;
      if (k.kind == Tok::Word && (k.word == "and" || k.word == "or" || k.word == "not" || k.word == "is" ||
                                  k.word == "like" || k.word == "between" || k.word == "in"))
        return true;
    }
    return false;
  }

  // Names, literals, operators and rewritten conditionals only: no call, no subquery.
  static bool callsNothing(const std::vector<Token>& tokens) {
    static const QSet<QString> conditional = {"case", "when", "then", "else", "end"};
    for (size_t i = 0; i < tokens.size(); ++i) {
      const Token& k = tokens[i];
      if (k.kind == Tok::Semicolon) return false;
      if (k.kind != Tok::Word) continue;
      if (conditional.contains(k.word)) continue;
      if (isClauseWord(k)) return false;
      if (i + 1 < tokens.size() && tokens[i + 1].kind == Tok::Open) return false;
    }
    return true;
  }

  std::vector<Token>& t_;
  QSet<QString> kept_;  // the texts of the IIf calls in kept items
};

void rewriteConditionals(std::vector<Token>& t) {
  ConditionalRewriter(t).run();
}

// DESC is a sort direction only right after a sort term; elsewhere it is the
// column desc.
void quoteDescColumns(std::vector<Token>& t) {
  bool inOrderBy = false;
  int orderDepth = 0;
  int depth = 0;
  for (qsizetype i = 0; i < static_cast<qsizetype>(t.size()); ++i) {
    Token& k = t[i];
    if (k.kind == Tok::Open) ++depth;
    if (k.kind == Tok::Close) {
      --depth;
      if (inOrderBy && depth < orderDepth) inOrderBy = false;
    }
    if (isWord(k, "order") && i + 1 < static_cast<qsizetype>(t.size()) && isWord(t[i + 1], "by")) {
      inOrderBy = true;
      orderDepth = depth;
    } else if (isWord(k, "union") || isWord(k, "limit")) {
      inOrderBy = false;
    }
    if (!isWord(k, "desc") && !isWord(k, "asc")) continue;
    const bool previousEndsTerm = i > 0 && endsOperand(t[i - 1]) && !isWord(t[i - 1], "by");
    const bool nextEndsTerm = i + 1 >= static_cast<qsizetype>(t.size()) || t[i + 1].kind == Tok::Comma ||
                              t[i + 1].kind == Tok::Close || t[i + 1].kind == Tok::Semicolon ||
                              isWord(t[i + 1], "union") || isWord(t[i + 1], "limit");
    if (inOrderBy && previousEndsTerm && nextEndsTerm) continue;  // a sort direction
    if (k.word == "desc") k = {Tok::Identifier, quoteIdentifier(k.text), {}};
  }
}

// Word-level rewrites: true/false, DISTINCTROW, DELETE *, function names,
// and floating-point division: a / b is (a * 1.0) / b. The tokens are copied
// once, so that many of them cost no more than a few.
void rewriteWords(std::vector<Token>& t) {
  std::vector<Token> out;
  out.reserve(t.size() + t.size() / 8);
  const qsizetype n = static_cast<qsizetype>(t.size());
  for (qsizetype i = 0; i < n; ++i) {
    Token& k = t[i];
    const bool qualified = i > 0 && t[i - 1].kind == Tok::Op && t[i - 1].text == ".";
    const bool call = i + 1 < n && t[i + 1].kind == Tok::Open;
    if (k.kind == Tok::Op && k.text == "/") {
      out.push_back({Tok::Op, QStringLiteral("*"), {}});
      out.push_back({Tok::Number, QStringLiteral("1.0"), {}});
    } else if (k.kind == Tok::Word && !qualified) {
      if (k.word == "true") {
        k = {Tok::Number, QStringLiteral("-1"), {}};
      } else if (k.word == "false") {
        k = {Tok::Number, QStringLiteral("0"), {}};
      } else if (k.word == "distinctrow") {
        continue;
      } else if (k.word == "delete" && i + 2 < n && t[i + 1].text == "*" && isWord(t[i + 2], "from")) {
        out.push_back(std::move(k));
        ++i;  // the *
        continue;
      } else if (call && (k.word == "left" || k.word == "right")) {
        k.text = QStringLiteral("jet_") + k.word;
      }
    }
    out.push_back(std::move(k));
  }
  t = std::move(out);
}

// Keeps only the ORDER BY of the last member of a UNION; it orders the whole
// result, by result column names.
void moveUnionOrdering(std::vector<Token>& t, TranslatedSql& out) {
  std::vector<qsizetype> unions;
  int depth = 0;
  for (qsizetype i = 0; i < static_cast<qsizetype>(t.size()); ++i) {
    if (t[i].kind == Tok::Open) ++depth;
    if (t[i].kind == Tok::Close) --depth;
    if (depth == 0 && isWord(t[i], "union")) unions.push_back(i);
  }
  if (unions.empty()) return;
  out.compound = true;
  // Walk the members from the back so that erasing keeps earlier indexes.
  qsizetype memberEnd = static_cast<qsizetype>(t.size());
  for (qsizetype m = static_cast<qsizetype>(unions.size()); m >= 0; --m) {
    const qsizetype memberStart = m == 0 ? 0 : unions[m - 1] + 1;
    const bool last = m == static_cast<qsizetype>(unions.size());
    int d = 0;
    for (qsizetype i = memberStart; i < memberEnd; ++i) {
      if (t[i].kind == Tok::Open) ++d;
      if (t[i].kind == Tok::Close) --d;
      if (d != 0 || !isWord(t[i], "order") || i + 1 >= memberEnd || !isWord(t[i + 1], "by")) continue;
      if (!last) {
        t.erase(t.begin() + i, t.begin() + memberEnd);
      } else {
        // table.column becomes column: the compound result has no tables.
        for (qsizetype j = i + 2; j + 2 < static_cast<qsizetype>(t.size()); ++j) {
          if (t[j + 1].kind == Tok::Op && t[j + 1].text == "." &&
              (t[j].kind == Tok::Word || t[j].kind == Tok::Identifier)) {
            t.erase(t.begin() + j, t.begin() + j + 2);
          }
        }
      }
      break;
    }
    memberEnd = memberStart - 1;
  }
}

QString join(const std::vector<Token>& t, qsizetype from = 0, qsizetype to = -1) {
  if (to < 0) to = static_cast<qsizetype>(t.size());
  QString sql;
  for (qsizetype i = from; i < to; ++i) {
    const Token& k = t[i];
    const bool glue =
        !sql.isEmpty() &&
        ((k.kind == Tok::Op && k.text == ".") ||
         (i > from && t[i - 1].kind == Tok::Op && t[i - 1].text == ".") || k.kind == Tok::Comma ||
         k.kind == Tok::Close || (i > from && t[i - 1].kind == Tok::Open) ||
         (k.kind == Tok::Open && i > from && t[i - 1].kind == Tok::Word && !isClauseWord(t[i - 1])));
    if (!sql.isEmpty() && !glue) sql += QLatin1Char(' ');
    sql += k.text;
  }
  return sql;
}

QString unquoted(const Token& t) {
  if (t.kind == Tok::Identifier) return t.text.mid(1, t.text.size() - 2).replace(QLatin1String("\"\""), "\"");
  return t.text;
}

bool isName(const Token& t) {
  return t.kind == Tok::Identifier || (t.kind == Tok::Word && !isClauseWord(t));
}

bool isDot(const Token& t) {
  return t.kind == Tok::Op && t.text == ".";
}

void collectSelectItems(const std::vector<Token>& t, TranslatedSql& out) {
  const qsizetype n = static_cast<qsizetype>(t.size());
  qsizetype i = 0;
  if (i >= n || !isWord(t[i], "select")) return;
  ++i;
  while (i < n && (isWord(t[i], "distinct") || isWord(t[i], "all"))) ++i;
  std::vector<std::pair<qsizetype, qsizetype>> items;
  qsizetype start = i;
  int depth = 0;
  for (; i < n; ++i) {
    if (t[i].kind == Tok::Open) ++depth;
    if (t[i].kind == Tok::Close) --depth;
    if (depth != 0) continue;
    if (t[i].kind == Tok::Comma) {
      items.emplace_back(start, i);
      start = i + 1;
    } else if (isWord(t[i], "from") || isWord(t[i], "union") || isWord(t[i], "into")) {
      break;
    }
  }
  items.emplace_back(start, i);
  for (const auto& [from, to] : items) {
    TranslatedSql::SelectItem item;
    const qsizetype len = to - from;
    if (len == 1 && t[from].text == "*") {
      item.star = true;
    } else if (len == 3 && isName(t[from]) && isDot(t[from + 1]) && t[from + 2].text == "*") {
      item.star = true;
      item.qualifier = unquoted(t[from]);
    } else if (len == 3 && isName(t[from]) && isDot(t[from + 1]) && isName(t[from + 2])) {
      item.plainColumn = true;
      item.qualifier = unquoted(t[from]);
      item.column = unquoted(t[from + 2]);
    } else if (len == 1 && isName(t[from])) {
      item.plainColumn = true;
      item.column = unquoted(t[from]);
    }
    out.selectItems.push_back(item);
  }
}

void analyse(const std::vector<Token>& t, TranslatedSql& out) {
  collectSelectItems(t, out);
  int depth = 0;
  for (qsizetype i = 0; i < static_cast<qsizetype>(t.size()); ++i) {
    if (t[i].kind == Tok::Open) ++depth;
    if (t[i].kind == Tok::Close) --depth;
    if (depth != 0) continue;
    if (isWord(t[i], "distinct")) out.distinct = true;
    if (isWord(t[i], "group") && i + 1 < static_cast<qsizetype>(t.size()) && isWord(t[i + 1], "by")) {
      out.grouped = true;
    }
  }
}

// A statement of the definitions the engine has: CREATE TABLE, CREATE
// [UNIQUE] INDEX and CREATE VIEW (a stored query), DROP of each, and ALTER
// TABLE. A trigger, a temporary or virtual table and the rest are none.
bool definesObject(const std::vector<Token>& t) {
  if (t.size() < 2) return false;
  const auto second = [&](std::initializer_list<const char*> words) {
    for (const char* word : words)
      if (isWord(t[1], word)) return true;
    return false;
  };
  if (isWord(t[0], "create"))
    return second({"table", "index", "view"}) ||
           (t.size() > 2 && isWord(t[1], "unique") && isWord(t[2], "index"));
  if (isWord(t[0], "drop")) return second({"table", "index", "view"});
  return isWord(t[0], "alter") && second({"table"});
}

TranslatedSql translateText(const QString& text);

}  // namespace

namespace {

// The day (OLE date number) and the seconds of the day of a #...# literal, as
// the pattern below reads it; false when the literal is no date or time.
bool parseDateByPattern(const QString& inner, qint64* dayNumber, int* daySeconds) {
  static const QRegularExpression form(
      QStringLiteral("^\\s*(?:(\\d{1,4})[/-](\\d{1,2})[/-](\\d{1,4}))?\\s*"
                     "(?:(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?\\s*$"));
  const auto m = form.match(inner);
  if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(4).isEmpty())) return false;
  QDate date(1899, 12, 30);
  if (!m.captured(1).isEmpty()) {
    const bool yearFirst = m.captured(1).size() == 4;
    const int year = (yearFirst ? m.captured(1) : m.captured(3)).toInt();
    const int month = (yearFirst ? m.captured(2) : m.captured(1)).toInt();
    const int day = (yearFirst ? m.captured(3) : m.captured(2)).toInt();
    if ((yearFirst ? m.captured(1) : m.captured(3)).size() != 4) return false;
    date = QDate(year, month, day);
    if (!date.isValid()) return false;
  }
  int seconds = 0;
  if (!m.captured(4).isEmpty()) {
    int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    const QString meridiem = m.captured(7).toLower();
    if (!meridiem.isEmpty()) {
      if (hour < 1 || hour > 12) return false;
      hour = hour % 12 + (meridiem == "pm" ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    seconds = hour * 3600 + minute * 60 + second;
  }
  *dayNumber = static_cast<qint64>(automation::toOleDate(date));
  *daySeconds = seconds;
  return true;
}

bool isAsciiSpace(char16_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isAsciiDigit(char16_t c) {
  return c >= '0' && c <= '9';
}

// The usual forms of the literals (every run of digits whole, only ASCII),
// read by hand; anything else goes to the pattern, which decides.
bool parseDate(const QString& inner, qint64* dayNumber, int* daySeconds) {
  const char16_t* s = reinterpret_cast<const char16_t*>(inner.constData());
  const qsizetype n = inner.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (s[i] > 0x7f) return parseDateByPattern(inner, dayNumber, daySeconds);
  }
  qsizetype pos = 0;
  auto skipSpace = [&] {
    while (pos < n && isAsciiSpace(s[pos])) ++pos;
  };
  // A whole run of digits: its value and length.
  auto digits = [&](int* value) -> int {
    const qsizetype start = pos;
    int v = 0;
    while (pos < n && isAsciiDigit(s[pos]) && pos - start < 6) v = v * 10 + (s[pos++] - '0');
    if (pos < n && isAsciiDigit(s[pos])) return 0;  // longer than any part
    *value = v;
    return static_cast<int>(pos - start);
  };
  auto slow = [&] { return parseDateByPattern(inner, dayNumber, daySeconds); };
  skipSpace();
  int a = 0, b = 0, c = 0;
  int la = 0, lc = 0;
  bool hasDate = false;
  const qsizetype first = pos;
  if (pos < n && isAsciiDigit(s[pos])) {
    la = digits(&a);
    if (pos < n && (s[pos] == '/' || s[pos] == '-')) {
      ++pos;
      const int lb = digits(&b);
      if (la < 1 || la > 4 || lb < 1 || lb > 2 || pos >= n || (s[pos] != '/' && s[pos] != '-')) return slow();
      ++pos;
      lc = digits(&c);
      if (lc < 1 || lc > 4) return slow();
      hasDate = true;
    } else {
      pos = first;  // a time
    }
  }
  skipSpace();
  bool hasTime = false;
  int hour = 0, minute = 0, second = 0;
  QChar meridiem;
  if (pos < n) {
    const int lh = digits(&hour);
    if (lh < 1 || lh > 2 || pos >= n || s[pos] != ':') return slow();
    ++pos;
    if (digits(&minute) != 2) return slow();
    if (pos < n && s[pos] == ':') {
      ++pos;
      if (digits(&second) != 2) return slow();
    }
    skipSpace();
    if (pos + 1 < n && (s[pos] == 'a' || s[pos] == 'A' || s[pos] == 'p' || s[pos] == 'P') &&
        (s[pos + 1] == 'm' || s[pos + 1] == 'M')) {
      meridiem = QChar(s[pos]).toLower();
      pos += 2;
    }
    skipSpace();
    if (pos != n) return slow();
    hasTime = true;
  }
  if (!hasDate && !hasTime) return false;
  QDate date(1899, 12, 30);
  if (hasDate) {
    const bool yearFirst = la == 4;
    if ((yearFirst ? la : lc) != 4) return false;
    date = yearFirst ? QDate(a, b, c) : QDate(c, a, b);
    if (!date.isValid()) return false;
  }
  int seconds = 0;
  if (hasTime) {
    if (!meridiem.isNull()) {
      if (hour < 1 || hour > 12) return false;
      hour = hour % 12 + (meridiem == QLatin1Char('p') ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    seconds = hour * 3600 + minute * 60 + second;
  }
  *dayNumber = static_cast<qint64>(automation::toOleDate(date));
  *daySeconds = seconds;
  return true;
}

// The value SQLite makes of the literal's expression: the whole day, or the
// day plus (minus, before 1899-12-30) the seconds divided by 86400.0.
QVariant dateValue(qint64 day, int seconds) {
  if (seconds == 0) return QVariant(day);
  const double fraction = static_cast<double>(seconds) / 86400.0;
  if (day == 0) return QVariant(fraction);
  return QVariant(day < 0 ? static_cast<double>(day) - fraction : static_cast<double>(day) + fraction);
}

}  // namespace

QString jetDateLiteral(const QString& inner) {
  qint64 day = 0;
  int seconds = 0;
  if (!parseDate(inner, &day, &seconds)) return {};
  // The same operations as the OLE date helpers: whole day, then the seconds
  // of the day divided by 86400.0, added (or subtracted before 1899-12-30).
  if (seconds == 0) return QString::number(day);
  const QString fraction = QStringLiteral("%1/86400.0").arg(seconds);
  if (day == 0) return QLatin1Char('(') + fraction + QLatin1Char(')');
  return QStringLiteral("(%1%2%3)").arg(day).arg(day < 0 ? "-" : "+").arg(fraction);
}

namespace {

enum class Clause { Other, List, Where };

// The clause a keyword opens, or nullopt for another word. Only ASCII words
// of up to six letters are keywords here.
std::optional<Clause> clauseOf(const char16_t* word, qsizetype length) {
  if (length < 2 || length > 6) return std::nullopt;
  char lower[7] = {};
  for (qsizetype i = 0; i < length; ++i) {
    const char16_t c = word[i];
    if (c > 0x7f) return std::nullopt;
    lower[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
  struct Keyword {
    const char* text;
    qsizetype length;
    Clause clause;
  };
  static const Keyword kKeywords[] = {
      {"select", 6, Clause::List},  {"where", 5, Clause::Where},  {"order", 5, Clause::Other},
      {"group", 5, Clause::Other},  {"having", 6, Clause::Other}, {"union", 5, Clause::Other},
      {"limit", 5, Clause::Other},  {"on", 2, Clause::Other},     {"into", 4, Clause::Other},
      {"values", 6, Clause::Other}, {"set", 3, Clause::Other},    {"join", 4, Clause::Other},
      {"as", 2, Clause::Other},     {"from", 4, Clause::Other},   {"by", 2, Clause::Other},
      {"offset", 6, Clause::Other}};
  for (const Keyword& keyword : kKeywords) {
    if (keyword.length == length && std::memcmp(lower, keyword.text, static_cast<size_t>(length)) == 0)
      return keyword.clause;
  }
  return std::nullopt;
}

bool isWordChar(char16_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  return QChar(c).isLetterOrNumber();
}

bool isWordStart(char16_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  return QChar(c).isLetter();
}

}  // namespace

bool parameterizeJetSelect(const QString& text, ParameterizedSelect& out) {
  out = ParameterizedSelect();
  const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
  const qsizetype n = text.size();
  // The clause at each depth of parentheses.
  Clause clauses[32] = {Clause::Other};
  int depth = 0;
  QString& t = out.text;
  qsizetype copied = 0;  // text before this is in t
  auto takeOut = [&](qsizetype from, qsizetype to, QVariant value) {
    if (t.isEmpty()) t.reserve(n);
    t.append(QStringView(s + copied, from - copied));
    t.append(QLatin1Char('?'));
    copied = to;
    out.values.push_back(std::move(value));
    out.callerIndex.push_back(-1);
    ++out.literals;
  };
  qsizetype pos = 0;
  int callerParameters = 0;
  bool first = true;
  while (pos < n) {
    const char16_t c = s[pos];
    if (c == ' ' || (c < 0x80 ? (c >= '\t' && c <= '\r') : QChar(c).isSpace())) {
      ++pos;
    } else if (c == '"' || c == '\'') {
      qsizetype p = pos + 1;
      bool doubled = false;
      while (true) {
        if (p >= n) return false;  // left to the translation, which refuses it
        if (s[p] == c) {
          if (p + 1 < n && s[p + 1] == c) {
            doubled = true;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        ++p;
      }
      if (clauses[depth] == Clause::Where) {
        QString value(reinterpret_cast<const QChar*>(s + pos + 1), p - pos - 2);
        if (doubled) value.replace(QString(2, QChar(c)), QString(QChar(c)));
        takeOut(pos, p, QVariant(value));
      }
      pos = p;
    } else if (c == '[') {
      const qsizetype end = text.indexOf(QLatin1Char(']'), pos + 1);
      if (end < 0) return false;
      pos = end + 1;
    } else if (c == '#') {
      const qsizetype end = text.indexOf(QLatin1Char('#'), pos + 1);
      if (end < 0) return false;
      qint64 day = 0;
      int seconds = 0;
      if (clauses[depth] == Clause::Where && parseDate(text.mid(pos + 1, end - pos - 1), &day, &seconds)) {
        takeOut(pos, end + 1, dateValue(day, seconds));
      }
      pos = end + 1;
    } else if (isWordStart(c)) {
      const qsizetype start = pos;
      while (pos < n && isWordChar(s[pos])) ++pos;
      const auto clause = clauseOf(s + start, pos - start);
      if (pos < n && s[pos] == '$') ++pos;
      if (first) {
        if (clause != Clause::List) return false;
        first = false;
      }
      if (clause) clauses[depth] = *clause;
    } else if (isAsciiDigit(c)) {
      const qsizetype start = pos;
      while (pos < n && isAsciiDigit(s[pos])) ++pos;
      const bool whole = (start == 0 || s[start - 1] != '.') &&
                         (pos >= n || (s[pos] != '.' && s[pos] != '$' && !isWordChar(s[pos])));
      if (clauses[depth] == Clause::Where && whole && pos - start <= 18) {
        takeOut(start, pos, QVariant(QStringView(s + start, pos - start).toLongLong()));
      }
    } else if (QChar(c).isDigit()) {
      return false;  // digits of another script: left to the translation
    } else {
      if (first) return false;
      if (c == '(') {
        if (depth + 1 >= static_cast<int>(std::size(clauses))) return false;
        clauses[depth + 1] = clauses[depth];
        ++depth;
      } else if (c == ')') {
        if (depth > 0) --depth;
      } else if (c == '?') {
        out.values.push_back(QVariant());
        out.callerIndex.push_back(callerParameters++);
      }
      ++pos;
    }
  }
  if (out.literals == 0) return false;
  t.append(QStringView(s + copied, n - copied));
  return true;
}

std::shared_ptr<const TranslatedSql> translateJetSqlShared(const QString& text) {
  // The charts ask the same texts again and again (a redraw, a mouse move).
  static QHash<QString, std::shared_ptr<const TranslatedSql>> translated;
  if (auto it = translated.constFind(text); it != translated.constEnd()) return it.value();
  auto out = std::make_shared<const TranslatedSql>(translateText(text));
  if (translated.size() >= 256) translated.clear();
  translated.insert(text, out);
  return out;
}

TranslatedSql translateJetSql(const QString& text) {
  return *translateJetSqlShared(text);
}

namespace {

TranslatedSql translateText(const QString& text) {
  TranslatedSql out;
  try {
    if (text.size() > kMaxStatementLength) {
      throw Failure{error::kQueryTooComplex, QStringLiteral("Query is too complex.")};
    }
    std::vector<Token> t = Tokenizer(text).run();
    while (!t.empty() && t.back().kind == Tok::Semicolon) t.pop_back();
    for (const Token& k : t) {
      if (k.kind == Tok::Semicolon) {
        throw Failure{error::kTextAfterStatement,
                      QStringLiteral("Characters found after end of SQL statement.")};
      }
    }
    if (t.empty()) {
      throw Failure{error::kInvalidSqlStatement,
                    QStringLiteral("Invalid SQL statement; expected DELETE, INSERT, SELECT or UPDATE.")};
    }
    // A bare table or stored query name.
    if (t.size() == 1 && (t[0].kind == Tok::Word || t[0].kind == Tok::Identifier)) {
      const QString name = t[0].kind == Tok::Word ? quoteIdentifier(t[0].text) : t[0].text;
      out.sql = QStringLiteral("SELECT * FROM ") + name;
      out.kind = TranslatedSql::Kind::Select;
      out.tableName = true;
      return out;
    }
    rewriteWords(t);
    quoteDescColumns(t);
    rewriteTextOperators(t);
    rewriteConditionals(t);
    moveUnionOrdering(t, out);
    analyse(t, out);

    const Token& first = t[0];
    if (isWord(first, "select") || first.kind == Tok::Open) {
      out.kind = TranslatedSql::Kind::Select;
    } else if (isWord(first, "insert")) {
      out.kind = TranslatedSql::Kind::Insert;
      // INSERT INTO name SELECT ...: the columns are mapped by name later.
      if (t.size() > 3 && isWord(t[1], "into") && isWord(t[3], "select")) {
        out.insertTable = t[2].kind == Tok::Word ? quoteIdentifier(t[2].text) : t[2].text;
        out.insertSelect = join(t, 3);
      }
    } else if (isWord(first, "delete")) {
      out.kind = TranslatedSql::Kind::Delete;
    } else if (isWord(first, "update")) {
      out.kind = TranslatedSql::Kind::Update;
    } else if (definesObject(t)) {
      out.kind = TranslatedSql::Kind::Definition;
    } else {
      out.kind = TranslatedSql::Kind::Other;
    }
    out.sql = join(t);
    out.unorderedSql = out.sql;
    for (const Token& k : t) {
      if (k.kind == Tok::Number && k.text == QLatin1String("?")) ++out.parameterMarks;
    }
    if (out.kind == TranslatedSql::Kind::Select) {
      int depth = 0;
      for (qsizetype i = 0; i + 1 < static_cast<qsizetype>(t.size()); ++i) {
        if (t[i].kind == Tok::Open) ++depth;
        if (t[i].kind == Tok::Close) --depth;
        if (depth == 0 && isWord(t[i], "order") && isWord(t[i + 1], "by")) {
          out.unorderedSql = join(t, 0, i);
          break;
        }
      }
    }
  } catch (const Failure& failure) {
    out = TranslatedSql();
    out.error = failure.number;
    out.errorText = failure.text;
  }
  return out;
}

}  // namespace

}  // namespace zevaro::jet
