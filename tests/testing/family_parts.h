#pragma once

#include "chip/part.h"

namespace isp84::testing {

// The PIC16F84A and a part of each newer family: one rewrites a word, one
// programs only after an erase, one writes rows, and one keeps a factory
// calibration.
inline const Part* const EachFamily[] = {&Pic16f84a, &Pic16f628a, &Pic16f877a, &Pic12f675};

}  // namespace isp84::testing
