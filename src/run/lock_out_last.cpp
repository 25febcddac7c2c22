#include "run/lock_out_last.h"

#include "text/format.h"

namespace isp84 {

void WriteLockOutLast(DeviceCommands& device, Console& console, const Part& part, int32_t word) {
  console.WriteLine("Config Word " + HexWordText(word) +
                    " written last: it runs the chip with MCLR off, and without the VDD switch "
                    "(--vdd-switch) it cannot be read back.");
  device.WriteConfigWordLast(part, word);
}

}  // namespace isp84
