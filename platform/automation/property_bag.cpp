/*
 * Decides whether a property value counts as its default: validity is settled first, then numeric
 * value, then type and content.
 */
#include "platform/automation/property_bag.h"

namespace zevaro::automation {
namespace {

bool isNumber(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool PropertyBag::equalsDefault(const QVariant& value, const QVariant& defaultValue) {
  // An invalid variant equals only another invalid one, not 0 or an empty text.
  if (!value.isValid() || !defaultValue.isValid()) return value.isValid() == defaultValue.isValid();
  if (isNumber(value) && isNumber(defaultValue)) return value.toDouble() == defaultValue.toDouble();
  // Bool is no number here: QVariant's own == would promote true and an Int 1 and find them equal.
  if (value.metaType() != defaultValue.metaType()) return false;
  return value == defaultValue;
}

}  // namespace zevaro::automation
