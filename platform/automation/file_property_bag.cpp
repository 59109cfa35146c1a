/*
 * Saves a property bag as a JSON document and loads it again. Each property becomes an object with
 * its key, a type name and a value; encode picks the type name from the QVariant's type and decode
 * uses it to rebuild the value. The two functions must therefore agree on every type name and text
 * form. Both directions are all or nothing: one property that cannot be converted fails the whole
 * load or save.
 */
#include "platform/automation/file_property_bag.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTime>
#include <limits>
#include <optional>

#include "platform/files/regular_file.h"

namespace zevaro::automation {
namespace {

// load() demands exactly this name and version, so changing either makes files already saved
// unreadable.
const QString kFormatName = QStringLiteral("zevaro4-property-bag");
constexpr int kFormatVersion = 1;

// A value as a (type name, JSON value) pair; nothing for a type we do not save.
std::optional<std::pair<QString, QJsonValue>> encode(const QVariant& value) {
  // A type added here needs a matching branch in decode, or files holding it will save but not
  // load.
  switch (value.metaType().id()) {
    case QMetaType::Bool:
      return std::pair{QStringLiteral("bool"), QJsonValue(value.toBool())};
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
      // Whole numbers as text so that 64-bit values survive JSON's doubles.
      return std::pair{QStringLiteral("integer"), QJsonValue(QString::number(value.toLongLong()))};
    // Kept apart from the signed case because values above the signed 64-bit maximum would not fit
    // toLongLong.
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return std::pair{QStringLiteral("unsigned"), QJsonValue(QString::number(value.toULongLong()))};
    case QMetaType::Float:
      // Nine significant digits bring any finite float back exactly: 0.1f is written as
      // 0.100000001. Doubles need seventeen.
      return std::pair{QStringLiteral("single"), QJsonValue(QString::number(value.toFloat(), 'g', 9))};
    case QMetaType::Double:
      return std::pair{QStringLiteral("double"), QJsonValue(QString::number(value.toDouble(), 'g', 17))};
    case QMetaType::QString:
      return std::pair{QStringLiteral("text"), QJsonValue(value.toString())};
    case QMetaType::QByteArray:
      return std::pair{QStringLiteral("bytes"),
                       QJsonValue(QString::fromLatin1(value.toByteArray().toBase64()))};
    case QMetaType::QStringList:
      return std::pair{QStringLiteral("texts"), QJsonValue(QJsonArray::fromStringList(value.toStringList()))};
    case QMetaType::QDate:
      return std::pair{QStringLiteral("date"), QJsonValue(value.toDate().toString(Qt::ISODate))};
    case QMetaType::QTime:
      return std::pair{QStringLiteral("time"), QJsonValue(value.toTime().toString(Qt::ISODateWithMs))};
    case QMetaType::QDateTime:
      return std::pair{QStringLiteral("datetime"),
                       QJsonValue(value.toDateTime().toString(Qt::ISODateWithMs))};
    case QMetaType::QColor:
      // HexArgb keeps the alpha channel, which the default name() would drop.
      return std::pair{QStringLiteral("color"), QJsonValue(value.value<QColor>().name(QColor::HexArgb))};
    case QMetaType::QFont:
      return std::pair{QStringLiteral("font"), QJsonValue(value.value<QFont>().toString())};
    default:
      return std::nullopt;
  }
}

std::optional<QVariant> decode(const QString& type, const QJsonValue& json) {
  // Empty when the JSON value is not a string, so an "integer" stored as a bare JSON number fails
  // to parse below and is rejected.
  const QString text = json.toString();
  bool ok = true;
  if (type == QStringLiteral("bool") && json.isBool()) return QVariant(json.toBool());
  if (type == QStringLiteral("integer")) {
    const qlonglong number = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    // The saved type name does not record the width, so the value picks it: 5 returns as int even
    // if saved from a 64-bit variant, while 3000000000 exceeds 2147483647 and stays qlonglong.
    if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
      return QVariant(static_cast<int>(number));
    }
    return QVariant(number);
  }
  if (type == QStringLiteral("unsigned")) {
    const qulonglong number = text.toULongLong(&ok);
    if (!ok) return std::nullopt;
    // Same narrowing for unsigned values: up to 4294967295 gives uint, anything larger qulonglong.
    if (number <= std::numeric_limits<uint>::max()) return QVariant(static_cast<uint>(number));
    return QVariant(number);
  }
  if (type == QStringLiteral("single")) {
    const float number = text.toFloat(&ok);
    return ok ? std::optional<QVariant>(QVariant(number)) : std::nullopt;
  }
  if (type == QStringLiteral("double")) {
    const double number = text.toDouble(&ok);
    return ok ? std::optional<QVariant>(QVariant(number)) : std::nullopt;
  }
  // The isString test matters because an empty text is a valid value, and toString() also gives an
  // empty text for JSON of another kind.
  if (type == QStringLiteral("text") && json.isString()) return QVariant(text);
  if (type == QStringLiteral("bytes") && json.isString())
    return QVariant(QByteArray::fromBase64(text.toLatin1()));
  if (type == QStringLiteral("texts") && json.isArray()) return QVariant(json.toVariant().toStringList());
  if (type == QStringLiteral("date")) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? std::optional<QVariant>(QVariant(date)) : std::nullopt;
  }
  if (type == QStringLiteral("time")) {
    const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
    return time.isValid() ? std::optional<QVariant>(QVariant(time)) : std::nullopt;
  }
  if (type == QStringLiteral("datetime")) {
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    return dateTime.isValid() ? std::optional<QVariant>(QVariant(dateTime)) : std::nullopt;
  }
  if (type == QStringLiteral("color")) {
    const QColor color = QColor::fromString(text);
    return color.isValid() ? std::optional<QVariant>(QVariant(color)) : std::nullopt;
  }
  if (type == QStringLiteral("font")) {
    QFont font;
    if (!font.fromString(text)) return std::nullopt;
    return QVariant(font);
  }
  // Reached by unknown type names, and by bool, text, bytes or texts whose JSON value is of the
  // wrong kind.
  return std::nullopt;
}

}  // namespace

FilePropertyBag::FilePropertyBag(QString path) : path_(std::move(path)) {}

// Clears the bag before touching the file, so a failed load does not keep the earlier properties;
// the caller must test the result.
bool FilePropertyBag::load() {
  clear();
  QFile file;
  if (!files::openRegularFile(file, path_)) return false;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  const QJsonObject root = document.object();
  // A parse failure or a top level that is not an object leaves root empty. A missing version
  // reads as 0 and is refused like a wrong one.
  if (error.error != QJsonParseError::NoError ||
      root.value(QStringLiteral("format")).toString() != kFormatName ||
      root.value(QStringLiteral("version")).toInt() != kFormatVersion) {
    return false;
  }
  for (const QJsonValue& item : root.value(QStringLiteral("properties")).toArray()) {
    const QJsonObject entry = item.toObject();
    const QString key = entry.value(QStringLiteral("key")).toString();
    const auto value =
        decode(entry.value(QStringLiteral("type")).toString(), entry.value(QStringLiteral("value")));
    // One bad entry drops those already stored, so the caller never works with half a bag.
    if (key.isEmpty() || !value) {
      clear();
      return false;
    }
    store(key, *value);
  }
  return true;
}

bool FilePropertyBag::save() const {
  QJsonArray properties;
  for (const QString& key : keys()) {
    const auto encoded = encode(read(key));
    // Everything is encoded before the file is opened, so an unsupported type returns here with
    // the file on disk unchanged.
    if (!encoded) return false;
    properties.append(QJsonObject{{QStringLiteral("key"), key},
                                  {QStringLiteral("type"), encoded->first},
                                  {QStringLiteral("value"), encoded->second}});
  }
  const QJsonObject root{{QStringLiteral("format"), kFormatName},
                         {QStringLiteral("version"), kFormatVersion},
                         {QStringLiteral("properties"), properties}};
  // Asked before QSaveFile opens anything, so a refusal leaves the path as it was.
  if (!files::mayReplaceFile(path_)) return false;
  // QSaveFile writes to a temporary file and puts it in place only on commit(), so an interrupted
  // save keeps the previous contents.
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
  // A failed write is remembered by QSaveFile and makes commit() return false, which is why
  // write()'s own result is not tested.
  return file.commit();
}

}  // namespace zevaro::automation
