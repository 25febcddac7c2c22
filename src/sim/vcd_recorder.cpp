#include "sim/vcd_recorder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "chip/circuit_lines.h"

namespace isp84 {

namespace {

struct Line {
  const char* name;
  bool inStatus;  // else in the data register
  uint8_t mask;
  char id;  // the line's one-character identifier in the dump
};

// Identifiers from '!' on, leaving out '$', which readers may take for a keyword.
constexpr std::array<Line, 8> Lines{{
    {"data", false, DataLine, '!'},
    {"clock", false, ClockLine, '"'},
    {"data_release", false, ReleaseLine, '#'},
    {"vpp", false, VppLine, '%'},
    {"reset", false, ResetLine, '&'},
    {"run", false, RunLine, '\''},
    {"oscillator", true, OscillatorStatus, '('},
    {"data_line", true, DataLineStatus, ')'},
}};

}  // namespace

std::unique_ptr<VcdRecorder> VcdRecorder::Open(const std::string& path, std::string& error) {
  std::unique_ptr<VcdRecorder> recorder(new VcdRecorder(path));
  if (!recorder->out_) {
    error = "cannot create VCD file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  recorder->WriteHeader();
  return recorder;
}

VcdRecorder::VcdRecorder(const std::string& path) : path_(path), out_(path, std::ios::binary) {}

void VcdRecorder::WriteHeader() {
  out_ << "$version isp84-sim " ISP84_VERSION " $end\n"
       << "$timescale 1 ns $end\n"
       << "$scope module programmer $end\n";
  for (const Line& line : Lines) out_ << "$var wire 1 " << line.id << ' ' << line.name << " $end\n";
  out_ << "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
  for (const Line& line : Lines) out_ << (line.inStatus ? 'x' : '0') << line.id << '\n';
  out_ << "$end\n";
}

void VcdRecorder::DataWritten(int64_t nanoseconds, uint8_t data) {
  WriteChanges(nanoseconds, false, data, data ^ data_);
  data_ = data;
}

void VcdRecorder::StatusRead(int64_t nanoseconds, uint8_t status) {
  WriteChanges(nanoseconds, true, status, statusSeen_ ? status ^ status_ : 0xFF);
  status_ = status;
  statusSeen_ = true;
}

void VcdRecorder::WriteChanges(int64_t nanoseconds, bool inStatus, uint8_t value, uint8_t changed) {
  for (const Line& line : Lines) {
    if (line.inStatus != inStatus || (changed & line.mask) == 0) continue;
    WriteTime(nanoseconds);
    out_ << ((value & line.mask) != 0 ? '1' : '0') << line.id << '\n';
  }
}

void VcdRecorder::WriteTime(int64_t nanoseconds) {
  if (nanoseconds == written_) return;
  written_ = nanoseconds;
  out_ << '#' << nanoseconds << '\n';
}

bool VcdRecorder::Close(int64_t nanoseconds, std::string& error) {
  // The end comes after the last change, even in the same nanosecond: some
  // readers take a state only once time moves past it.
  WriteTime(std::max(nanoseconds, written_ + 1));
  out_.close();
  if (!out_) {
    error = "cannot write VCD file " + path_;
    return false;
  }
  return true;
}

}  // namespace isp84
