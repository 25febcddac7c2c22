#include "sim/sim_session.h"

#include "sim/chip_image_file.h"
#include "sim/chip_map.h"
#include "sim/chip_trace.h"
#include "sim/oscillator.h"
#include "sim/recorded_port.h"
#include "sim/sim_chip.h"
#include "sim/sim_circuit.h"
#include "sim/sim_clock.h"
#include "sim/simulated_signal.h"
#include "sim/stuck_cells.h"
#include "sim/vcd_recorder.h"
#include "sim/wall_clock.h"

namespace isp84 {

namespace {

template <CircuitTime Time>
class SimulatedCircuit final : public SimSession {
 public:
  SimulatedCircuit(const SimSettings& settings, const ChipContents& contents,
                   std::unique_ptr<ChipImageFile> chipFile, std::unique_ptr<ChipTrace> trace,
                   std::unique_ptr<VcdRecorder> vcd)
      : chipFile_(std::move(chipFile)),
        countsTraced_(CircuitNoise::Wanted(settings.noise, settings.placedFaults)),
        trace_(std::move(trace)),
        vcd_(std::move(vcd)),
        oscillator_(settings.oscillator),
        chip_(contents, StuckCells(*contents.part, settings.stuck), trace_.get()),
        circuit_(clock_, oscillator_, settings.noChip ? nullptr : &chip_, settings.faults,
                 settings.noise, trace_.get(), settings.placedFaults, settings.vddSwitch),
        signal_(clock_, settings.signal),
        recordedPort_(vcd_ ? std::make_unique<RecordedPort<Time>>(circuit_, clock_, *vcd_)
                           : nullptr) {}

  // Through the recorder only while there is a dump: without one, port
  // accesses cost no more than the circuit's own.
  Port& port() override { return recordedPort_ ? *recordedPort_ : static_cast<Port&>(circuit_); }
  Clock& clock() override { return clock_; }
  StopRequest& stop() override { return signal_; }
  int64_t nanoseconds() const override { return clock_.nanoseconds(); }
  int64_t noiseFaults() const override { return circuit_.noiseFaults(); }
  CircuitEvents events() const override { return circuit_.events(); }
  std::vector<CircuitEvents> eventsAtVppRises() const override {
    return circuit_.eventsAtVppRises();
  }

  ChipContents contents() override {
    chip_.Settle(clock_.nanoseconds());
    return chip_.contents();
  }

  bool Finish(std::string& error) override {
    chip_.PowerDown(clock_.nanoseconds());
    if (trace_ && countsTraced_) {
      const CircuitEvents& events = circuit_.events();
      trace_->Print(clock_.nanoseconds(), "events: latch %lld, read %lld, clock %lld",
                    static_cast<long long>(events.latches), static_cast<long long>(events.reads),
                    static_cast<long long>(events.clockEdges));
    }
    bool finished = !chipFile_ || chipFile_->Save(chip_.contents(), error);
    // Every file is closed; the first failure is the one reported.
    const auto keepFirstFailure = [&](bool closed, const std::string& closeError) {
      if (!closed && finished) {
        error = closeError;
        finished = false;
      }
    };
    std::string closeError;
    keepFirstFailure(!trace_ || trace_->Close(closeError), closeError);
    keepFirstFailure(!vcd_ || vcd_->Close(clock_.nanoseconds(), closeError), closeError);
    return finished;
  }

 private:
  std::unique_ptr<ChipImageFile> chipFile_;
  bool countsTraced_;
  std::unique_ptr<ChipTrace> trace_;
  std::unique_ptr<VcdRecorder> vcd_;
  Time clock_;
  Oscillator oscillator_;
  SimChip chip_;
  BasicSimCircuit<Time> circuit_;
  SimulatedSignal<Time> signal_;
  std::unique_ptr<Port> recordedPort_;
};

}  // namespace

std::unique_ptr<SimSession> SimSession::Create(const SimSettings& settings, std::string& error) {
  ChipContents contents = FactoryChip(*settings.socket);
  std::unique_ptr<ChipImageFile> chipFile;
  if (!settings.chipFile.empty()) {
    chipFile = ChipImageFile::Open(settings.chipFile, contents, error);
    if (!chipFile) {
      return nullptr;
    }
  }
  return Assemble(settings, contents, std::move(chipFile), error);
}

std::unique_ptr<SimSession> SimSession::Create(const SimSettings& settings, ChipContents contents,
                                               std::string& error) {
  return Assemble(settings, std::move(contents), nullptr, error);
}

std::unique_ptr<SimSession> SimSession::Assemble(const SimSettings& settings, ChipContents contents,
                                                 std::unique_ptr<ChipImageFile> chipFile,
                                                 std::string& error) {
  if (settings.protect) {
    contents.config &= static_cast<uint16_t>(~contents.part->config.protection);
  }
  std::unique_ptr<ChipTrace> trace;
  if (!settings.traceFile.empty()) {
    trace = ChipTrace::Open(settings.traceFile, error);
    if (!trace) {
      return nullptr;
    }
  }
  std::unique_ptr<VcdRecorder> vcd;
  if (!settings.vcdFile.empty()) {
    vcd = VcdRecorder::Open(settings.vcdFile, error);
    if (!vcd) {
      return nullptr;
    }
  }
  if (settings.realtime) {
    return std::make_unique<SimulatedCircuit<WallClock>>(settings, contents, std::move(chipFile),
                                                         std::move(trace), std::move(vcd));
  }
  return std::make_unique<SimulatedCircuit<SimClock>>(settings, contents, std::move(chipFile),
                                                      std::move(trace), std::move(vcd));
}

}  // namespace isp84
