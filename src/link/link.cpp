#include "link/link.h"

#include "chip/circuit_lines.h"
#include "chip/part.h"
#include "platform/run_end.h"

namespace isp84 {
namespace {

// Ten thousand half-periods: far beyond any pause of a working oscillator.
constexpr int64_t StoppedOscillatorMicroseconds = 50'000;
// The clock is read only every so many polls, so a working oscillator
// costs no clock readings at all.
constexpr unsigned PollsBetweenClockReadings = 64;

constexpr int OscillatorSamples = 100;
constexpr int FewestLowSamples = 20;
constexpr int MostLowSamples = 80;

}  // namespace

void Link::WaitOscillatorEdge() {
  const uint8_t first = port_.ReadStatus() & OscillatorStatus;
  int64_t deadline = -1;
  for (unsigned polls = 1;; ++polls) {
    if ((port_.ReadStatus() & OscillatorStatus) != first) return;
    if (polls % PollsBetweenClockReadings != 0) continue;
    const int64_t now = clock_.MonotonicMicroseconds();
    if (deadline < 0) {
      deadline = now + StoppedOscillatorMicroseconds;
    } else if (now >= deadline) {
      port_.WriteData(RunValue);
      console_.StartLine();
      console_.WriteLine("Hardware Error, 200KHz oscillator stopped");
      throw RunEnd{1};
    }
  }
}

void Link::SendBit(int bit) {
  const uint8_t high = static_cast<uint8_t>(SendClockHighValue + bit);
  port_.WriteData(high);
  WaitOscillatorEdge();
  port_.WriteData(static_cast<uint8_t>(high & ~ClockLine));
  WaitOscillatorEdge();
}

void Link::SendCommand(int16_t command) {
  stop_.StopIfRequested();
  SendEndingCommand(command);
}

void Link::SendEndingCommand(int16_t command) {
  port_.WriteData(IdleValue);
  WaitOscillatorEdge();
  for (int i = 0; i < 6; ++i) {
    SendBit(command & 1);
    command = static_cast<int16_t>(command / 2);
  }
  port_.WriteData(IdleValue);
  WaitOscillatorEdge();
}

void Link::SendDataWord(int32_t data) {
  int32_t frame = (data & WordBits) * 2;
  port_.WriteData(IdleValue);
  WaitOscillatorEdge();
  for (int i = 0; i < 16; ++i) {
    SendBit(frame & 1);
    frame /= 2;
  }
  port_.WriteData(IdleValue);
  WaitOscillatorEdge();
}

int32_t Link::ReadDataFrame() {
  WaitOscillatorEdge();
  int32_t frame = 0;
  for (int i = 0; i < 16; ++i) {
    port_.WriteData(ReadClockHighValue);
    WaitOscillatorEdge();
    const uint8_t sample = port_.ReadStatus();
    port_.WriteData(IdleValue);
    WaitOscillatorEdge();
    frame = frame / 2 + ((sample & DataLineStatus) != 0 ? 0x8000 : 0);
  }
  return (frame & 0x7FFE) / 2;
}

void Link::CheckOscillator() {
  int lowSamples = 0;
  for (int i = 0; i < OscillatorSamples; ++i) {
    timing_.TimedWait(1);
    if ((port_.ReadStatus() & OscillatorStatus) == 0) ++lowSamples;
  }
  if (lowSamples < FewestLowSamples || lowSamples > MostLowSamples) {
    console_.WriteLine("Hardware Error, cannot detect 200KHz oscillator");
    throw RunEnd{1};
  }
}

void Link::ResetCycle() {
  port_.WriteData(ResetValue);
  timing_.TimedWait(100);
  port_.WriteData(RunValue);
}

}  // namespace isp84
