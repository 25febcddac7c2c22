#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/port.h"

namespace isp84::testing {

// Drives the simulated circuit with the port values and bit order
// the programmer uses, without pacing by the oscillator (the chip follows
// clock edges, not time).
class SerialDriver {
 public:
  static constexpr uint8_t Run = 0xE4;
  static constexpr uint8_t Reset = 0xF4;
  static constexpr uint8_t ResetLow = 0xD0;
  static constexpr uint8_t ProgramLow = 0xC8;
  static constexpr uint8_t Idle = 0xCC;
  static constexpr uint8_t SendClockHigh = 0xCA;  // plus the bit
  static constexpr uint8_t SendClockLow = 0xC8;   // plus the bit
  static constexpr uint8_t ReadClockHigh = 0xCE;
  static constexpr uint8_t DataInBit = 0x40;

  SerialDriver(Port& port, Clock& clock) : port_(port), clock_(clock) {}

  void Write(uint8_t value) { port_.WriteData(value); }
  void Wait(uint16_t milliseconds) { clock_.Delay(std::chrono::milliseconds(milliseconds)); }

  void EnterProgramMode() {
    for (uint8_t value : {Run, Reset, ResetLow, ProgramLow, Idle}) {
      Write(value);
      Wait(100);
    }
  }
  void Command(int command) { SendBits(static_cast<uint32_t>(command), 6); }
  void SendData(uint16_t data) { SendBits(uint32_t{data & 0x3FFFu} << 1, 16); }
  // The sixteen bits as they come, start and stop bits included.
  uint16_t ReadFrame() {
    uint32_t frame = 0;
    for (int bit = 0; bit < 16; ++bit) {
      Write(ReadClockHigh);
      const bool high = (port_.ReadStatus() & DataInBit) != 0;
      Write(Idle);
      frame |= uint32_t{high} << bit;
    }
    return static_cast<uint16_t>(frame);
  }

  void Load(int command, uint16_t data) {
    Command(command);
    SendData(data);
  }
  uint16_t Read(int command) {
    Command(command);
    return static_cast<uint16_t>(ReadFrame() >> 1 & 0x3FFF);
  }
  void Increment(int times) {
    for (int i = 0; i < times; ++i) {
      Command(6);
    }
  }
  // Begin programming and wait as the programmer does.
  void Program() {
    Command(8);
    Wait(30);
  }

 private:
  void SendBits(uint32_t bits, int count) {
    Write(Idle);
    for (int i = 0; i < count; ++i) {
      const auto bit = static_cast<uint8_t>(bits >> i & 1);
      Write(SendClockHigh | bit);
      Write(SendClockLow | bit);
    }
    Write(Idle);
  }

  Port& port_;
  Clock& clock_;
};

}  // namespace isp84::testing
