#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zevaro::automation {

// Creates the library's controls by ProgID ("ZEVARO4OCX." and the control's
// name, compared without regard to case): the host's entry point. Each control
// registers itself once, by name, with a function that makes a new instance.
class ControlFactory {
 public:
  using Creator = std::function<QWidget*(QWidget* parent)>;

  static const QString& progIdPrefix();  // "ZEVARO4OCX."
  static QString progId(const QString& controlName);

  static ControlFactory& instance();

  // Registers (or replaces) the control of that name.
  void registerControl(const QString& controlName, Creator creator);
  bool isRegistered(const QString& progId) const;
  QStringList progIds() const;

  // A new control, owned by `parent` when one is given, else by the caller.
  // A ProgID that names no registered control gives null and sets the
  // library-wide error state to "can't create object" (429).
  QWidget* create(const QString& progId, QWidget* parent = nullptr) const;

 private:
  struct Registration {
    QString progId;
    Creator creator;
  };
  QHash<QString, Registration> controls_;  // by lower-case ProgID
};

// Registers a control class at library load, written in the source file of
// the class, inside its namespace, with the class name unqualified:
//   ZEVARO_REGISTER_CONTROL(GlucoseChart, "bgChart");
// The host then creates it with create("ZEVARO4OCX.bgChart") and calls
// initProperties() or readProperties(bag) on it.
#define ZEVARO_REGISTER_CONTROL(ControlClass, controlName)                                                  \
  static const bool zevaroControlRegistered_##ControlClass = [] {                                           \
    ::zevaro::automation::ControlFactory::instance().registerControl(                                       \
        QStringLiteral(controlName), [](QWidget* parent) -> QWidget* { return new ControlClass(parent); }); \
    return true;                                                                                            \
  }()

}  // namespace zevaro::automation
