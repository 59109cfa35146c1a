// The display switches of the protocol page.
#include "report/protocol_table.h"

#include "common/library_state.h"
#include "common/parameter_text.h"
#include "common/registry_access.h"
#include "common/text_routines.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::report {

// Decides which kinds of entries a protocol page shows and packs the choice into two bit masks for
// its query. load reads one registry value per switch from the current user's settings, then
// applies the report's parameter text, which therefore has the last word. The masks are computed
// from the members at each call, so load has to run first.
void ProtocolSwitches::load(const QString& parameterProt) {
  const QString key =
      common::library().sRegRoot + QStringLiteral("\\Profiles\\Default\\User Configuration\\Analysis");
  struct Setting {
    const char* value;
    bool* target;
  };
  const Setting settings[] = {
      {"Prot_ShowGlucose", &ShowGlucose},
      {"Prot_ShowGlucoseCont", &ShowGlucoseCont},
      {"Prot_ShowBP", &ShowPressure},
      {"Prot_ShowInsulin1", &ShowInsulin1},
      {"Prot_ShowInsulin2", &ShowInsulin2},
      {"Prot_ShowInsulinRapid", &ShowInsulinRapid},
      {"Prot_ShowIntakes", &ShowIntakes},
      {"Prot_ShowActivities", &ShowActivities},
      {"Prot_ShowMedications", &ShowMedicalData},
      {"Prot_ShowDoc", &ShowDoctor},
      {"Prot_MultiLine", &multiLine},
  };
  for (const Setting& setting : settings) {
    // Set afresh on each pass, so one entry's value cannot carry over to the next.
    QVariant value = true;
    common::RegReadValue(common::HKEY_CURRENT_USER, key, QString::fromLatin1(setting.value), value);
    const auto flag = automation::cBool(value);
    // A value that does not convert to a Boolean leaves the switch as it was.
    if (flag) *setting.target = flag.value();
  }
  if (!parameterProt.isEmpty()) common::ParameterToControl(parameterProt, this);
  automation::errorState().clear();
}

qint16 ProtocolSwitches::kindMask() const {
  // The argument order fixes each switch's place in the mask and differs from the order of the
  // members.
  return common::SetBit(ShowGlucose, ShowInsulin1, ShowInsulin2, ShowInsulinRapid, ShowIntakes,
                        ShowActivities, ShowDoctor, ShowPressure, ShowMedicalData);
}

qint16 ProtocolSwitches::sensorMask() const {
  // Only the first place depends on a switch; the other eight are constantly on.
  return common::SetBit(ShowGlucoseCont, true, true, true, true, true, true, true, true);
}

}  // namespace zevaro::report
