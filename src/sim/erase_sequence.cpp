#include "sim/erase_sequence.h"

#include <utility>

namespace isp84 {

void EraseSequence::Saw(ChipOperation operation) {
  switch (operation) {
    case ChipOperation::BulkEraseProgram:
      step_ = Step::Nine;
      return;
    case ChipOperation::BulkEraseEeprom:
      step_ = Step::Eleven;
      return;
    case ChipOperation::EraseStepOne:
      step_ = Step::One;
      return;
    case ChipOperation::EraseStepTwo:
      step_ = step_ == Step::One ? Step::OneSeven : Step::Nothing;
      return;
    default:
      step_ = Step::Nothing;
      return;
  }
}

EraseKind EraseSequence::Take(uint16_t counter, bool eepromLoadedLast) {
  switch (std::exchange(step_, Step::Nothing)) {
    case Step::Nine:
      return EraseKind::ProgramMemory;
    case Step::Eleven:
      return EraseKind::EepromData;
    case Step::OneSeven:
      if (counter == ConfigWordAddress) return EraseKind::Chip;
      // DS30262E 2.3.1.9 and 2.3.1.10: the load before it picks the memory.
      if (part_.silicon.family == SiliconFamily::Pic16f84 && counter < ConfigurationSpace) {
        return eepromLoadedLast ? EraseKind::EepromData : EraseKind::ProgramMemory;
      }
      return EraseKind::None;
    case Step::Nothing:
    case Step::One:
      break;
  }
  return EraseKind::None;
}

}  // namespace isp84
