/*
 * Turns a member name or dispatch id into a call, read or write on a QObject through its
 * meta-object. An id is first looked up as a name in a dispatch table and then takes the by-name
 * path. That path picks a method by name and argument count, or a property by name, converts the
 * values with convertArgument() and runs the member. Errors found on the way, and AutomationErrors
 * or standard exceptions a member throws, pass through fail(), which sets the shared error state
 * and returns the same error in the CallResult.
 */
#include "platform/automation/late_binding.h"

#include <QDate>
#include <QDateTime>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QTime>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/automation/control.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::automation {
namespace {

// An empty description selects the constructor that takes only the number.
CallResult fail(long number, const QString& description = {}) {
  AutomationError error =
      description.isEmpty() ? AutomationError(number) : AutomationError(number, description);
  // Must come before the move below, which empties the error.
  error.toErrorState();
  return CallResult::failed(std::move(error));
}

CallResult fail(const AutomationError& error) {
  error.toErrorState();
  return CallResult::failed(error);
}

// Keeps the error of a failed conversion. A successful one becomes a variant of exactly type T,
// which matters because invoke() hands the member the address of that stored value.
template <typename T>
Conversion<QVariant> wrap(const Conversion<T>& conversion) {
  if (!conversion) return Conversion<QVariant>::failure(conversion.error());
  return QVariant::fromValue(conversion.value());
}

// A whole number in [low, high], halves to even, for the integer types the
// named conversions do not cover.
Conversion<QVariant> wholeNumber(const QVariant& value, QMetaType type, double low, double high) {
  // Rounding comes before the range test. For the range -128 to 127, 126.5 becomes 126 and passes,
  // while 127.5 becomes 128 and is an overflow.
  const Conversion<double> number = cDbl(value);
  if (!number) return Conversion<QVariant>::failure(number.error());
  const double rounded = roundHalfEven(number.value());
  // Written as a negated "in range" test so that NaN, for which both comparisons are false, is
  // refused too.
  if (!(rounded >= low && rounded <= high)) return Conversion<QVariant>::failure(AutomationError::kOverflow);
  QVariant result(static_cast<qlonglong>(rounded));
  result.convert(type);
  return result;
}

// The public methods and slots of that name, exact spelling first.
std::vector<QMetaMethod> methodsNamed(const QMetaObject* meta, const QString& name) {
  // Inherited methods are scanned too, base classes first, and each group keeps that order.
  std::vector<QMetaMethod> exact;
  std::vector<QMetaMethod> caseless;
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    // Signals are public in the meta-object, so the access test alone would let them through.
    if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal ||
        method.methodType() == QMetaMethod::Constructor) {
      continue;
    }
    const QString methodName = QString::fromLatin1(method.name());
    if (methodName == name) {
      exact.push_back(method);
    } else if (methodName.compare(name, Qt::CaseInsensitive) == 0) {
      caseless.push_back(method);
    }
  }
  exact.insert(exact.end(), caseless.begin(), caseless.end());
  return exact;
}

// The method of that name taking `argumentCount` arguments; an invalid method
// when the name exists with other argument counts only.
std::optional<QMetaMethod> findMethod(const QMetaObject* meta, const QString& name, qsizetype argumentCount) {
  // The three outcomes lead to different errors in callMethod(): no value means an unknown name,
  // an invalid method means a wrong argument count.
  const std::vector<QMetaMethod> methods = methodsNamed(meta, name);
  if (methods.empty()) return std::nullopt;
  for (const QMetaMethod& method : methods) {
    // Only the count decides, not the argument types. A caseless match with the right count
    // therefore beats an exact one with the wrong count. moc lists a method with default arguments
    // once for each shorter form, so a call that leaves them out matches as well.
    if (method.parameterCount() == argumentCount) return method;
  }
  return QMetaMethod();
}

// The exact lookup runs first so that the right one is found when two properties differ only in
// case. The caseless scan then takes the lowest index, which puts base classes first.
std::optional<QMetaProperty> findProperty(const QMetaObject* meta, const QString& name) {
  const int exact = meta->indexOfProperty(name.toLatin1().constData());
  if (exact >= 0) return meta->property(exact);
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (QString::fromLatin1(property.name()).compare(name, Qt::CaseInsensitive) == 0) return property;
  }
  return std::nullopt;
}

// A parameter declared by reference: moc keeps the "&" of a non-const
// reference in the normalised type name (a const one is a plain value).
bool byReference(const QMetaMethod& method, int index) {
  return method.parameterTypeName(index).endsWith('&');
}

// The type of a parameter; a by-reference parameter has the type it refers to.
QMetaType parameterType(const QMetaMethod& method, int index) {
  if (!byReference(method, index)) return method.parameterMetaType(index);
  // For example, "double&" loses its last character and is looked up as "double". A name the
  // meta-type system does not know gives an invalid type.
  return QMetaType::fromName(method.parameterTypeName(index).chopped(1));
}

// Calls the method. The values of parameters declared by reference, as the
// member left them, go back into `passedBack` (of the arguments' size) when given.
CallResult invoke(QObject* object, const QMetaMethod& method, const QVariantList& arguments,
                  QVariantList* passedBack = nullptr) {
  // Converted arguments; a QVariant parameter gets a QVariant holding the value.
  std::vector<QVariant> converted;
  converted.reserve(arguments.size());
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QMetaType type = parameterType(method, static_cast<int>(i));
    // The value is boxed as a variant inside a variant, because the member expects the address of
    // a QVariant and data() would otherwise point at the bare value.
    if (type == QMetaType::fromType<QVariant>()) {
      converted.emplace_back(type, &arguments[i]);
      continue;
    }
    const Conversion<QVariant> argument = convertArgument(arguments[i], type);
    // Leaves before the member has run, so a bad argument has no side effects.
    if (!argument) return fail(argument.error());
    converted.push_back(argument.value());
  }
  const QMetaType returnType = method.returnMetaType();
  const bool hasResult = returnType.isValid() && returnType.id() != QMetaType::Void;
  // Gives the member default-constructed storage of its return type to write into. For a void
  // method argv[0] stays null.
  QVariant result = hasResult ? QVariant(returnType) : QVariant();
  std::vector<void*> argv(converted.size() + 1);
  argv[0] = hasResult ? result.data() : nullptr;
  // Addresses are taken only once the vector is complete, since small values live inside the
  // QVariant itself and would move with it. The non-const data() also detaches, so a member that
  // writes through a reference does not change the caller's copy.
  for (size_t i = 0; i < converted.size(); ++i) argv[i + 1] = converted[i].data();
  try {
    // Runs the method directly in the calling thread, whatever thread the object belongs to.
    // methodIndex() counts inherited methods, as qt_metacall() expects.
    object->qt_metacall(QMetaObject::InvokeMetaMethod, method.methodIndex(), argv.data());
  } catch (const AutomationError& error) {
    return fail(error);
  } catch (const std::exception& error) {
    return fail(AutomationError::kAutomationFailure, QString::fromLocal8Bit(error.what()));
  }
  // Reached only when the member did not throw, so a failed call leaves the list untouched. The
  // list may be the same object as `arguments`, which is why it is written only after the last
  // read of them.
  if (passedBack != nullptr) {
    for (size_t i = 0; i < converted.size(); ++i) {
      if (!byReference(method, int(i))) continue;
      // A QVariant parameter was boxed above, so its inner variant is what goes back.
      const QVariant& value = converted[i];
      (*passedBack)[qsizetype(i)] = value.metaType() == QMetaType::fromType<QVariant>()
                                        ? *static_cast<const QVariant*>(value.constData())
                                        : value;
    }
  }
  // Unwraps the result likewise, so the caller gets the value and not a variant holding a variant.
  if (returnType == QMetaType::fromType<QVariant>())
    return CallResult::done(*static_cast<const QVariant*>(result.constData()));
  return CallResult::done(result);
}

CallResult readProperty(QObject* object, const QMetaProperty& property) {
  if (!property.isReadable()) return fail(AutomationError::kPropertyWriteOnly);
  try {
    return CallResult::done(property.read(object));
  } catch (const AutomationError& error) {
    return fail(error);
  } catch (const std::exception& error) {
    return fail(AutomationError::kAutomationFailure, QString::fromLocal8Bit(error.what()));
  }
}

CallResult writeProperty(QObject* object, const QMetaProperty& property, const QVariant& value) {
  if (!property.isWritable()) return fail(AutomationError::kPropertyReadOnly);
  // isEnumType() is true for flags as well, and both are converted as int. The check of names
  // below leaves flags out because a combination such as 1 | 2 = 3 need not have a key of its own.
  const QMetaType type = property.isEnumType() ? QMetaType::fromType<int>() : property.metaType();
  const Conversion<QVariant> converted =
      type == QMetaType::fromType<QVariant>() ? Conversion<QVariant>(value) : convertArgument(value, type);
  if (!converted) return fail(converted.error());
  // A number that names no value of an enumeration is no value of its type.
  if (property.isEnumType() && !property.isFlagType() &&
      property.enumerator().valueToKey(converted.value().toInt()) == nullptr)
    return fail(AutomationError::kInvalidPropertyValue);
  try {
    if (!property.write(object, converted.value())) return fail(AutomationError::kInvalidPropertyValue);
  } catch (const AutomationError& error) {
    return fail(error);
  } catch (const std::exception& error) {
    return fail(AutomationError::kAutomationFailure, QString::fromLocal8Bit(error.what()));
  }
  return CallResult::done();
}

// The object must not be null here; the callers test it first.
CallResult callMethod(QObject* object, const QString& name, const QVariantList& arguments,
                      QVariantList* passedBack = nullptr) {
  const auto method = findMethod(object->metaObject(), name, arguments.size());
  if (!method) return fail(AutomationError::kMemberNotFound);
  if (!method->isValid()) return fail(AutomationError::kWrongArgumentCount);
  return invoke(object, *method, arguments, passedBack);
}

CallResult callPositional(QObject* object, const QString& name, const QVariantList& arguments,
                          QVariantList* passedBack) {
  if (!object) return fail(AutomationError::kMemberNotFound);
  const auto method = findMethod(object->metaObject(), name, arguments.size());
  // A method of this name, whatever its argument count, takes precedence over a property.
  // getByName() has the opposite order. A property name given with arguments falls through and
  // fails as a missing member.
  if (!method && arguments.isEmpty()) {
    if (const auto property = findProperty(object->metaObject(), name))
      return readProperty(object, *property);
  }
  return callMethod(object, name, arguments, passedBack);
}

CallResult callNamed(QObject* object, const QString& name, const QVariantList& arguments,
                     const QList<NamedArgument>& namedArguments, QVariantList* passedBack,
                     QList<NamedArgument>* namedPassedBack) {
  if (namedArguments.isEmpty()) return callPositional(object, name, arguments, passedBack);
  if (!object) return fail(AutomationError::kMemberNotFound);
  const std::vector<QMetaMethod> methods = methodsNamed(object->metaObject(), name);
  if (methods.empty()) return fail(AutomationError::kMemberNotFound);
  const qsizetype total = arguments.size() + namedArguments.size();
  // Remembers whether the count matched at least once, which decides between the two errors at the
  // end.
  bool countFits = false;
  for (const QMetaMethod& method : methods) {
    if (method.parameterCount() != total) continue;
    countFits = true;
    const QList<QByteArray> parameterNames = method.parameterNames();
    QVariantList ordered = arguments;
    ordered.resize(total);
    // Keeps two named arguments from landing on one parameter. For f(a, b, c) with one positional
    // argument and the names c and b, the search starts at index 1 and placeOf becomes {2, 1}.
    // Giving b twice finds its slot taken and runs to `total`, as does naming a, which is already
    // positional.
    std::vector<bool> filled(total, false);
    std::vector<qsizetype> placeOf;  // the parameter each named argument went to
    bool placed = true;
    for (const NamedArgument& named : namedArguments) {
      qsizetype index = arguments.size();
      while (index < total &&
             (filled[index] ||
              QString::fromLatin1(parameterNames[index]).compare(named.name, Qt::CaseInsensitive) != 0)) {
        ++index;
      }
      if (index == total) {
        placed = false;
        break;
      }
      ordered[index] = named.value;
      filled[index] = true;
      placeOf.push_back(index);
    }
    if (!placed) continue;
    // Starts as a copy, so entries that are not by reference keep the caller's value, and the
    // caller's own lists change only after success.
    QVariantList back = ordered;
    const CallResult result = invoke(object, method, ordered, &back);
    if (result.ok()) {
      if (passedBack != nullptr)
        for (qsizetype i = 0; i < arguments.size(); ++i) (*passedBack)[i] = back[i];
      if (namedPassedBack != nullptr)
        for (size_t n = 0; n < placeOf.size(); ++n) (*namedPassedBack)[qsizetype(n)].value = back[placeOf[n]];
    }
    // The first method whose names fit settles the outcome; a failed conversion or call does not
    // move on to the next one.
    return result;
  }
  return fail(countFits ? AutomationError::kNamedArgumentNotFound : AutomationError::kWrongArgumentCount);
}

}  // namespace

Conversion<QVariant> convertArgument(const QVariant& value, QMetaType type) {
  // Skips the rules below for a value that already has the type, so a QDate for a QDate parameter
  // never goes through an OLE day number.
  if (value.metaType() == type) return value;
  switch (type.id()) {
    case QMetaType::Bool:
      return wrap(cBool(value));
    case QMetaType::UChar:
      return wrap(cByte(value));
    case QMetaType::Short:
      return wrap(cInt(value));
    case QMetaType::Int:
      return wrap(cLng(value));
    case QMetaType::Float:
      return wrap(cSng(value));
    case QMetaType::Double:
      return wrap(cDbl(value));
    case QMetaType::QString:
      return wrap(cStr(value));
    case QMetaType::Char:
    case QMetaType::SChar:
      return wholeNumber(value, type, -128, 127);
    case QMetaType::UShort:
      return wholeNumber(value, type, 0, 65535);
    case QMetaType::UInt:
      return wrap(cOleColor(value));
    case QMetaType::Long:
    case QMetaType::LongLong:
      // The upper bound is the largest double below 2^63. 2^63 itself would not fit the cast to
      // qlonglong in wholeNumber().
      return wholeNumber(value, type, -9223372036854775808.0, 9223372036854774784.0);
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return wholeNumber(value, type, 0, 18446744073709549568.0);
    case QMetaType::QDate: {
      const Conversion<OleDate> date = cDate(value);
      if (!date) return Conversion<QVariant>::failure(date.error());
      return QVariant(oleToDate(date.value()));
    }
    case QMetaType::QTime: {
      const Conversion<OleDate> date = cDate(value);
      if (!date) return Conversion<QVariant>::failure(date.error());
      return QVariant(oleToTime(date.value()));
    }
    case QMetaType::QDateTime: {
      const Conversion<OleDate> date = cDate(value);
      if (!date) return Conversion<QVariant>::failure(date.error());
      return QVariant(oleToDateTime(date.value()));
    }
    default:
      break;
  }
  // The variant copies as many bytes as the type has from an int, hence the size test.
  // Enumerations of another size take Qt's own conversion below. Whether the number names a key is
  // not checked here, only in writeProperty().
  if (type.flags().testFlag(QMetaType::IsEnumeration) && type.sizeOf() == sizeof(int)) {
    const Conversion<std::int32_t> number = cLng(value);
    if (!number) return Conversion<QVariant>::failure(number.error());
    const int raw = number.value();
    return QVariant(type, &raw);
  }
  // convert() works in place, so it gets a copy.
  QVariant converted = value;
  if (!converted.canConvert(type) || !converted.convert(type)) {
    return Conversion<QVariant>::failure(AutomationError::kTypeMismatch);
  }
  return converted;
}

// Values left in by-reference parameters are dropped here. A temporary or const list selects this
// overload, a modifiable one the next.
CallResult callByName(QObject* object, const QString& name, const QVariantList& arguments) {
  return callPositional(object, name, arguments, nullptr);
}

CallResult callByName(QObject* object, const QString& name, QVariantList& arguments) {
  return callPositional(object, name, arguments, &arguments);
}

CallResult callByName(QObject* object, const QString& name, const QVariantList& arguments,
                      const QList<NamedArgument>& namedArguments) {
  return callNamed(object, name, arguments, namedArguments, nullptr, nullptr);
}

CallResult callByName(QObject* object, const QString& name, QVariantList& arguments,
                      QList<NamedArgument>& namedArguments) {
  return callNamed(object, name, arguments, namedArguments, &arguments, &namedArguments);
}

CallResult getByName(QObject* object, const QString& name, const QVariantList& arguments) {
  if (!object) return fail(AutomationError::kMemberNotFound);
  // The property is tried first; without one, a method taking no arguments is called.
  if (arguments.isEmpty()) {
    if (const auto property = findProperty(object->metaObject(), name))
      return readProperty(object, *property);
  }
  return callMethod(object, name, arguments);
}

CallResult setByName(QObject* object, const QString& name, const QVariant& value,
                     const QVariantList& arguments) {
  if (!object) return fail(AutomationError::kMemberNotFound);
  if (arguments.isEmpty()) {
    const auto property = findProperty(object->metaObject(), name);
    // There is no fallback to a "set" method when no arguments are given.
    if (!property) return fail(AutomationError::kMemberNotFound);
    return writeProperty(object, *property, value);
  }
  QVariantList all = arguments;
  all.append(value);
  // Writing true to DayBold with argument 5 calls setDayBold(5, true). The lookup ignores case, so
  // "dayBold" finds it too.
  return callMethod(object, QStringLiteral("set") + name, all);
}

CallResult callById(QObject* object, const DispatchTable& table, DispatchTable::DispatchId id,
                    const QVariantList& arguments) {
  const auto name = table.memberName(id);
  if (!name) return fail(AutomationError::kMemberNotFound);
  return callByName(object, *name, arguments);
}

CallResult callById(QObject* object, const DispatchTable& table, DispatchTable::DispatchId id,
                    QVariantList& arguments) {
  const auto name = table.memberName(id);
  if (!name) return fail(AutomationError::kMemberNotFound);
  // The list is modifiable here, which selects the callByName() that updates it.
  return callByName(object, *name, arguments);
}

CallResult getById(QObject* object, const DispatchTable& table, DispatchTable::DispatchId id,
                   const QVariantList& arguments) {
  const auto name = table.memberName(id);
  if (!name) return fail(AutomationError::kMemberNotFound);
  return getByName(object, *name, arguments);
}

CallResult setById(QObject* object, const DispatchTable& table, DispatchTable::DispatchId id,
                   const QVariant& value, const QVariantList& arguments) {
  const auto name = table.memberName(id);
  if (!name) return fail(AutomationError::kMemberNotFound);
  return setByName(object, *name, value, arguments);
}

namespace {
// A null control or one without a table gets the empty table, so its ids fail as missing members.
// It is static because a reference to it is returned.
const DispatchTable& tableOf(const Control* control) {
  static const DispatchTable empty;
  const DispatchTable* table = control ? control->dispatchTable() : nullptr;
  return table ? *table : empty;
}
}  // namespace

CallResult callById(Control* control, DispatchTable::DispatchId id, const QVariantList& arguments) {
  return callById(control, tableOf(control), id, arguments);
}

CallResult callById(Control* control, DispatchTable::DispatchId id, QVariantList& arguments) {
  return callById(control, tableOf(control), id, arguments);
}

CallResult getById(Control* control, DispatchTable::DispatchId id, const QVariantList& arguments) {
  return getById(control, tableOf(control), id, arguments);
}

CallResult setById(Control* control, DispatchTable::DispatchId id, const QVariant& value,
                   const QVariantList& arguments) {
  // With arguments, the id's name leads to its "set" method, as in setByName().
  return setById(control, tableOf(control), id, value, arguments);
}

}  // namespace zevaro::automation
