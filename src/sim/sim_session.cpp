#include "sim/sim_session.h"

#include <csignal>

#include "sim/chip_image_file.h"
#include "sim/chip_map.h"
#include "sim/chip_trace.h"
#include "sim/oscillator.h"
#include "sim/recorded_port.h"
#include "sim/sim_chip.h"
#include "sim/sim_circuit.h"
#include "sim/sim_clock.h"
#include "sim/simulated_signal.h"
#include "sim/socket_sequence.h"
#include "sim/stuck_cells.h"
#include "sim/vcd_recorder.h"
#include "sim/wall_clock.h"

namespace isp84 {

namespace {

// The signal the settings name, or, once a socket sequence has ended, the
// operator's Ctrl-C.
template <CircuitTime Time>
class SessionStop final : public StopRequest {
 public:
  SessionStop(const Time& time, SignalAt signal) : time_(time), signal_(time, signal) {}
  void Watch(SocketSequence& sequence) { sequence_ = &sequence; }

  int SignalReceived() override {
    if (const int signal = signal_.SignalReceived(); signal != 0) return signal;
    return sequence_ != nullptr && sequence_->Ended(time_.nanoseconds()) ? SIGINT : 0;
  }

 private:
  const Time& time_;
  SimulatedSignal<Time> signal_;
  SocketSequence* sequence_ = nullptr;
};

template <CircuitTime Time>
class SimulatedCircuit final : public SimSession {
 public:
  SimulatedCircuit(const SimSettings& settings, const ChipContents& contents,
                   std::unique_ptr<ChipImageFile> chipFile, std::unique_ptr<ChipTrace> trace,
                   std::unique_ptr<VcdRecorder> vcd, const std::vector<ChipContents>& sequence)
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
                           : nullptr) {
    if (sequence.empty()) return;
    std::vector<std::unique_ptr<SimChip>> chips;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
      const StuckCells stuck(*sequence[i].part, settings.socketSequence[i].stuck);
      chips.push_back(std::make_unique<SimChip>(sequence[i], stuck, trace_.get()));
    }
    sequence_ = std::make_unique<SocketSequence>(std::move(chips));
    circuit_.UseSocketSequence(*sequence_);
    signal_.Watch(*sequence_);
  }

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
  SessionStop<Time> signal_;
  std::unique_ptr<SocketSequence> sequence_;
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
  // Each chip of a sequence from its image, read once: the images are not written back.
  std::vector<ChipContents> sequence;
  for (const SequenceChip& chip : settings.socketSequence) {
    sequence.push_back(FactoryChip(*contents.part));
    if (!ChipImageFile::Open(chip.image, sequence.back(), error)) return nullptr;
  }
  if (settings.realtime) {
    return std::make_unique<SimulatedCircuit<WallClock>>(
        settings, contents, std::move(chipFile), std::move(trace), std::move(vcd), sequence);
  }
  return std::make_unique<SimulatedCircuit<SimClock>>(settings, contents, std::move(chipFile),
                                                      std::move(trace), std::move(vcd), sequence);
}

}  // namespace isp84
