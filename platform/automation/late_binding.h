#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/automation/call_result.h"
#include "platform/automation/conversion.h"
#include "platform/automation/dispatch_table.h"

class QObject;

// Calls on an object by member name or dispatch id, as a late-bound
// automation client makes them, through the object's QMetaObject.
//
// - Names are compared without regard to case; an exact match wins. Properties
//   are Q_PROPERTYs, methods are public Q_INVOKABLEs and slots (signals are
//   not callable); among methods of one name the one taking as many arguments
//   as given is called.
// - Arguments and written values are converted to the member's parameter
//   types with the automation conversion rules (ole_conversions.h): bool by
//   cBool, short by cInt, int by cLng, uchar by cByte, float, double, QString,
//   QDate/QTime/QDateTime by cDate (so a date member takes OLE day numbers and
//   locale texts), enumerations as 32-bit numbers, unsigned 32-bit numbers
//   (colours) by cOleColor, QVariant
//   parameters unchanged, and anything else as QVariant converts it (QObject
//   pointers to the parameter's class).
// - A member the object lacks, an argument that does not convert and a
//   failure the member raises (an AutomationError it throws) leave the step
//   undone: the result carries the error, the library-wide error state is set
//   to it, and nothing is thrown. A write never creates a dynamic property.
// - Parameters a method declares by reference (a non-const reference, such
//   as the centre a pie is drawn around) hand their value back to a caller
//   whose argument list can take it: the calls that take the list as a
//   non-const reference update the entries of those parameters, converted to
//   the parameter's type, after a call that succeeded. The other entries stay.
namespace zevaro::automation {

class Control;

// An argument passed by its parameter's name (compared without regard to case).
struct NamedArgument {
  QString name;
  QVariant value;
};

// Calls a method. A name that is only a property reads it (no arguments).
CallResult callByName(QObject* object, const QString& name, const QVariantList& arguments = {});
// The same; the arguments of parameters declared by reference come back in the list.
CallResult callByName(QObject* object, const QString& name, QVariantList& arguments);
// Calls a method with positional arguments followed by named ones: the named
// ones go to the parameters of those names after the positional ones. The
// method's parameters must be named in its declaration.
CallResult callByName(QObject* object, const QString& name, const QVariantList& arguments,
                      const QList<NamedArgument>& namedArguments);
// The same; the arguments of parameters declared by reference come back, the
// named ones in their NamedArgument.
CallResult callByName(QObject* object, const QString& name, QVariantList& arguments,
                      QList<NamedArgument>& namedArguments);
// Reads a property. With arguments (a property with an index, such as
// DayBold(day)) calls the method of that name with them.
CallResult getByName(QObject* object, const QString& name, const QVariantList& arguments = {});
// Writes a property. With arguments calls the method "set" + name with the
// arguments followed by the value.
CallResult setByName(QObject* object, const QString& name, const QVariant& value,
                     const QVariantList& arguments = {});

// The same calls by dispatch id: the id names the member through the table.
// An id the table lacks is a missing member.
CallResult callById(QObject* object, const DispatchTable& table, DispatchTable::DispatchId id,
                    const QVariantList& arguments = {});
CallResult callById(QObject* object, const DispatchTable& table, DispatchTable::DispatchId id,
                    QVariantList& arguments);
CallResult getById(QObject* object, const DispatchTable& table, DispatchTable::DispatchId id,
                   const QVariantList& arguments = {});
CallResult setById(QObject* object, const DispatchTable& table, DispatchTable::DispatchId id,
                   const QVariant& value, const QVariantList& arguments = {});
// With the control's own table (Control::dispatchTable()).
CallResult callById(Control* control, DispatchTable::DispatchId id, const QVariantList& arguments = {});
CallResult callById(Control* control, DispatchTable::DispatchId id, QVariantList& arguments);
CallResult getById(Control* control, DispatchTable::DispatchId id, const QVariantList& arguments = {});
CallResult setById(Control* control, DispatchTable::DispatchId id, const QVariant& value,
                   const QVariantList& arguments = {});

// Converts an automation value to a parameter or property type with the
// automation rules: the value, or the type mismatch or overflow it raises.
Conversion<QVariant> convertArgument(const QVariant& value, QMetaType type);

}  // namespace zevaro::automation
