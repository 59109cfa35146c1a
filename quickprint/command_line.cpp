// The switches of the command line.
#include <QLocale>

#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "quickprint/quick_print.h"

namespace zevaro::quickprint {

namespace {

// The text after a switch in the first argument that begins with it; nothing
// when no argument does.
std::optional<QString> switchText(const QStringList& arguments, const QString& name) {
  for (const QString& argument : arguments)
    if (argument.startsWith(name, Qt::CaseInsensitive)) return argument.mid(name.size());
  return std::nullopt;
}

// A value in double quotes (a caller that quotes a path with blanks inside
// one argument) is the text between them; without the closing quote it does
// not read.
std::optional<QString> unquoted(const QString& text) {
  if (!text.startsWith(QLatin1Char('"'))) return text;
  const qsizetype closing = text.indexOf(QLatin1Char('"'), 1);
  if (closing < 0) return std::nullopt;
  return text.mid(1, closing - 1);
}

}  // namespace

std::optional<QString> switchValue(const QStringList& arguments, const QString& name) {
  // The first occurrence counts; a switch without value is not given, and an
  // empty value never takes the following argument.
  const auto text = switchText(arguments, name);
  if (!text) return std::nullopt;
  const auto value = unquoted(*text);
  if (!value || value->isEmpty()) return std::nullopt;
  return value;
}

OleDate readUserDate(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return 0;
  // The system's short date in numbers, its two-digit years read as every
  // date of the library is (1930 to 2029), not from 1900 on.
  const auto shortDate = automation::LocaleConventions::current().readShortDate(trimmed);
  if (shortDate && shortDate->year() >= 100) return automation::toOleDate(*shortDate);
  const QLocale locale;
  QStringList formats = {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"),
                         QStringLiteral("yyyy-MM-dd")};
  // A short form that writes its month as a name, with the whole year.
  const QString localeFormat = locale.dateFormat(QLocale::ShortFormat);
  if (localeFormat.contains(QStringLiteral("yyyy"))) formats.prepend(localeFormat);
  for (const QString& format : formats) {
    const QDate date = locale.toDate(trimmed, format);
    if (date.isValid() && date.year() >= 100) return automation::toOleDate(date);
  }
  return 0;
}

std::optional<QDate> readDdmmyyyy(const QString& text) {
  if (text.size() < 8) return std::nullopt;
  bool dayRead = false, monthRead = false, yearRead = false;
  const int day = text.left(2).toInt(&dayRead);
  const int month = text.mid(2, 2).toInt(&monthRead);
  const int year = text.mid(4, 4).toInt(&yearRead);
  if (!dayRead || !monthRead || !yearRead) return std::nullopt;
  return automation::calendarDay(year, month, day);
}

QuickPrintRequest readRequest(const QStringList& arguments) {
  QuickPrintRequest request;
  request.arguments = arguments;
  // A switch whose value is there but does not read is kept with it: an
  // unattended run fails with it instead of taking it as not given.
  const auto text = [&](const char* name) {
    const QString switchName = QString::fromLatin1(name);
    const auto given = switchText(arguments, switchName);
    if (given && !given->isEmpty() && !unquoted(*given)) request.unreadable.append({switchName, *given});
    return switchValue(arguments, switchName).value_or(QString());
  };
  const auto date = [&](const char* name) {
    const QString value = text(name);
    const OleDate read = readUserDate(value);
    if (!value.isEmpty() && read == 0) request.unreadable.append({QString::fromLatin1(name), value});
    return read;
  };
  request.log = text("/log=");
  request.languageDll = text("/LANGDLL=");
  request.noConfig = text("/nocfg=");
  request.name = text("/name=");
  request.firstName = text("/vorname=");
  request.birthDate = date("/geb=");
  request.patientId = text("/id=");
  request.databaseFile = text("/db=");
  request.reportFile = text("/reportfile=");
  request.action = text("/action=");
  request.resultFile = text("/file=");
  request.startDate = text("/startdate=");
  if (!request.startDate.isEmpty() && !readDdmmyyyy(request.startDate))
    request.unreadable.append({QStringLiteral("/startdate="), request.startDate});
  request.pdfFile = text("/pdf=");
  request.fromDate = date("/from=");
  request.untilDate = date("/until=");
  const QString statusOnlyText = text("/statusonly=");
  const auto statusOnly = automation::cDbl(QVariant(statusOnlyText));
  if (!statusOnlyText.isEmpty() && !statusOnly)
    request.unreadable.append({QStringLiteral("/statusonly="), statusOnlyText});
  request.statusOnly = statusOnly && automation::roundHalfEven(statusOnly.value()) > 0;
  const QString description = text("/Report=");
  if (!description.isEmpty()) request.reportDescription = description;
  return request;
}

bool isAutomatic(const QuickPrintRequest& request) {
  // A switch that names the patient or the file but does not read was meant
  // for an unattended run too: that run fails with it, and never waits for a
  // user in the dialog.
  for (const UnreadableSwitch& given : request.unreadable)
    for (const char* patient : {"/db=", "/id=", "/name=", "/vorname=", "/geb="})
      if (given.name == QLatin1String(patient)) return true;
  return !request.databaseFile.isEmpty() || !request.patientId.isEmpty() ||
         (!request.name.isEmpty() && !request.firstName.isEmpty()) ||
         (!request.name.isEmpty() && request.birthDate != 0);
}

QString unreadableSwitchText(const UnreadableSwitch& given) {
  return QStringLiteral("Wert von ") + given.name + QStringLiteral(" kann nicht gelesen werden: ") +
         given.value;
}

}  // namespace zevaro::quickprint
