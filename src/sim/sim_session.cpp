#include "sim/sim_session.h"

#include "sim/chip_image_file.h"
#include "sim/chip_trace.h"
#include "sim/oscillator.h"
#include "sim/pic16c84.h"
#include "sim/sim_circuit.h"
#include "sim/sim_clock.h"
#include "sim/stuck_cells.h"

namespace isp84 {

namespace {

constexpr uint8_t ProtectionOffBit = 0x10;

class SimulatedCircuit final : public SimSession {
 public:
  SimulatedCircuit(const SimSettings& settings, const ChipContents& contents,
                   std::unique_ptr<ChipTrace> trace)
      : chipFile_(settings.chipFile),
        trace_(std::move(trace)),
        oscillator_(settings.oscillator),
        chip_(contents, StuckCells(settings.stuck), trace_.get()),
        circuit_(clock_, oscillator_, settings.noChip ? nullptr : &chip_) {}

  Port& port() override { return circuit_; }
  Clock& clock() override { return clock_; }
  int64_t nanoseconds() const override { return clock_.nanoseconds(); }

  ChipContents contents() override {
    chip_.Settle(clock_.nanoseconds());
    return chip_.contents();
  }

  bool Finish(std::string& error) override {
    chip_.PowerDown(clock_.nanoseconds());
    bool finished = chipFile_.empty() || SaveChipImage(chipFile_, chip_.contents(), error);
    std::string traceError;
    if (trace_ && !trace_->Close(traceError) && finished) {
      error = traceError;
      finished = false;
    }
    return finished;
  }

 private:
  std::string chipFile_;
  std::unique_ptr<ChipTrace> trace_;
  SimClock clock_;
  Oscillator oscillator_;
  Pic16c84 chip_;
  SimCircuit circuit_;
};

}  // namespace

std::unique_ptr<SimSession> SimSession::Create(const SimSettings& settings, std::string& error) {
  ChipContents contents;
  if (!settings.chipFile.empty() && !LoadChipImage(settings.chipFile, contents, error)) {
    return nullptr;
  }
  if (settings.protect) {
    contents.config &= static_cast<uint8_t>(~ProtectionOffBit);
  }
  std::unique_ptr<ChipTrace> trace;
  if (!settings.traceFile.empty()) {
    trace = ChipTrace::Open(settings.traceFile, error);
    if (!trace) {
      return nullptr;
    }
  }
  return std::make_unique<SimulatedCircuit>(settings, contents, std::move(trace));
}

}  // namespace isp84
