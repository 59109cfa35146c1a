// The switches of the command line.
#include <QLocale>

#include "platform/automation/ole_conversions.h"
#include "quickprint/quick_print.h"

namespace zevaro::quickprint {

std::optional<QString> switchValue(const QStringList& arguments, const QString& name) {
  // The first occurrence counts; a switch without value is not given, and an
  // empty value never takes the following argument.
  for (const QString& argument : arguments) {
    if (!argument.startsWith(name, Qt::CaseInsensitive)) continue;
    QString value = argument.mid(name.size());
    // A value in double quotes (a caller that quotes a path with blanks inside
    // one argument) is the text between them; without the closing quote it is
    // not given.
    if (value.startsWith(QLatin1Char('"'))) {
      const qsizetype closing = value.indexOf(QLatin1Char('"'), 1);
      value = closing < 0 ? QString() : value.mid(1, closing - 1);
    }
    if (value.isEmpty()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

OleDate readUserDate(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return 0;
  const QLocale locale;
  for (const QString& format : {locale.dateFormat(QLocale::ShortFormat), QStringLiteral("dd.MM.yyyy"),
                                QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
    const QDate date = locale.toDate(trimmed, format);
    if (date.isValid() && date.year() >= 100) return automation::toOleDate(date);
  }
  return 0;
}

QuickPrintRequest readRequest(const QStringList& arguments) {
  QuickPrintRequest request;
  request.arguments = arguments;
  const auto text = [&](const char* name) {
    return switchValue(arguments, QString::fromLatin1(name)).value_or(QString());
  };
  request.log = text("/log=");
  request.languageDll = text("/LANGDLL=");
  request.noConfig = text("/nocfg=");
  request.name = text("/name=");
  request.firstName = text("/vorname=");
  request.birthDate = readUserDate(text("/geb="));
  request.patientId = text("/id=");
  request.databaseFile = text("/db=");
  request.reportFile = text("/reportfile=");
  request.action = text("/action=");
  request.resultFile = text("/file=");
  request.startDate = text("/startdate=");
  request.pdfFile = text("/pdf=");
  request.fromDate = readUserDate(text("/from="));
  request.untilDate = readUserDate(text("/until="));
  const auto statusOnly = automation::cDbl(QVariant(text("/statusonly=")));
  request.statusOnly = statusOnly && automation::roundHalfEven(statusOnly.value()) > 0;
  const QString description = text("/Report=");
  if (!description.isEmpty()) request.reportDescription = description;
  return request;
}

bool isAutomatic(const QuickPrintRequest& request) {
  return !request.databaseFile.isEmpty() || !request.patientId.isEmpty() ||
         (!request.name.isEmpty() && !request.firstName.isEmpty()) ||
         (!request.name.isEmpty() && request.birthDate != 0);
}

}  // namespace zevaro::quickprint
