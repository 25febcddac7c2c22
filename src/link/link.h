#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/port.h"
#include "platform/stop_request.h"
#include "timing/timing.h"

namespace isp84 {

// Bit transfers to and from the chip over the programmer circuit. Every line
// change waits for the next change of the circuit's 200 kHz oscillator, so
// transfers run at its pace whatever the speed of the computer.
class Link {
 public:
  Link(Port& port, Clock& clock, StopRequest& stop, Timing& timing, Console& console)
      : port_(port), clock_(clock), stop_(stop), timing_(timing), console_(console) {}

  void WriteData(uint8_t value) { port_.WriteData(value); }

  // Returns at the next change of the oscillator line. An oscillator that
  // stops ends the run (exit code 1) rather than hanging it.
  void WaitOscillatorEdge();
  // The low six bits of command, least significant first. Every sequence
  // goes on with a command, so its start, between two transfers, is where a
  // run stops when asked to.
  void SendCommand(int16_t command);
  // The same for a command that ends a cycle under way: sent even after a
  // stop was asked for.
  void SendEndingCommand(int16_t command);
  // The low 14 bits of data, framed by a start and a stop bit 0.
  void SendDataWord(int32_t data);
  // Right after a read command: the 14 data bits of the frame the chip sends.
  int32_t ReadDataFrame();

  // Ends the run (exit code 1) when the oscillator is not seen.
  void CheckOscillator();
  void ResetCycle();

 private:
  void SendBit(int bit);

  Port& port_;
  Clock& clock_;
  StopRequest& stop_;
  Timing& timing_;
  Console& console_;
};

}  // namespace isp84
