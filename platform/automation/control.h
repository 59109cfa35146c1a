#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/automation/event_guard.h"
#include "platform/automation/operation.h"

namespace zevaro::automation {

class DispatchTable;
class PropertyBag;

// The common face of the library's controls: a widget whose published
// properties are Q_PROPERTYs, methods Q_INVOKABLEs and events signals, that
// tells its host when a saved property changed, and that saves and loads its
// properties through the host's property bag.
//
// Host code runs at every signal a control emits and at every box, dialog or
// letting of events: each operation runs in runOperation and reaches the host
// only through hostCode (emitToHost, markPropertyChanged, the ui service),
// which ends the operation when the host destroyed the control or what it
// was handed (platform/automation/operation.h).
class Control : public GuardedEvents<QWidget> {
  Q_OBJECT

 public:
  explicit Control(QWidget* parent = nullptr);
  ~Control() override;

  // The dispatch ids of the control's members; null when it publishes none.
  virtual const DispatchTable* dispatchTable() const { return nullptr; }

  // A new instance without saved properties takes its defaults.
  virtual void initProperties() {}
  // Reads the saved properties (each with its default) from the host's bag.
  virtual void readProperties(const PropertyBag& bag) { Q_UNUSED(bag); }
  // Writes the properties (each with its default) to the host's bag.
  virtual void writeProperties(PropertyBag& bag) const { Q_UNUSED(bag); }

  // The host's data binding: asked before a bindable property changes, it
  // answers whether the change may happen now. Without one every change may.
  using ChangeRequest = std::function<bool(const QString& propertyName)>;
  void setChangeRequest(ChangeRequest request) { changeRequest_ = std::move(request); }

 signals:
  // The host's change mark: the property saved under `key` has changed and
  // the host's copy of the bag is out of date.
  void propertyChanged(const QString& key);

 protected:
  // Emits propertyChanged through hostCode: inside an operation, a host that
  // destroys the control in its answer ends the operation.
  void markPropertyChanged(const QString& key);
  bool canPropertyChange(const QString& propertyName) const;

 private:
  ChangeRequest changeRequest_;
};

}  // namespace zevaro::automation
