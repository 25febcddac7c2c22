#include "run/isp84_command_line.h"

#include <charconv>
#include <optional>
#include <utility>

#include "cli/part_option.h"

namespace isp84 {
namespace {

constexpr std::string_view CommandLineOrigin = "command line";

std::string_view ModeOption(Mode mode) {
  switch (mode) {
    case Mode::Read:
      return "--read";
    case Mode::Verify:
      return "--verify";
    case Mode::Erase:
      return "--erase";
    case Mode::Check:
      return "--check";
    case Mode::BlankCheck:
      return "--blank-check";
    case Mode::Program:
      break;
  }
  return "";
}

bool SetMode(Mode mode, Request& request, std::string& error) {
  if (request.mode != Mode::Program && request.mode != mode) {
    error = "one mode at a time, got " + std::string(ModeOption(request.mode)) + " and " +
            std::string(ModeOption(mode));
    return false;
  }
  request.mode = mode;
  return true;
}

// A mode that works on the chip alone.
template <Mode Chosen>
bool TakeMode(std::string_view, Request& request, std::string& error) {
  return SetMode(Chosen, request, error);
}

// A mode with its own file.
template <Mode Chosen>
bool TakeModeWithFile(std::string_view file, Request& request, std::string& error) {
  if (!SetMode(Chosen, request, error)) return false;
  request.file = std::string(file);
  return true;
}

// A RETLW, as an OSCCAL must be.
bool TakeOsccal(std::string_view text, Request& request, std::string& error) {
  unsigned value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (status != std::errc() || end != text.data() + text.size() || value > WordBits ||
      !FactoryCalibration::IsRetlw(static_cast<uint16_t>(value))) {
    error = "--osccal takes a RETLW in hexadecimal, 3400-37FF, got '" + std::string(text) + "'";
    return false;
  }
  request.osccal = static_cast<uint16_t>(value);
  return true;
}

bool TakeForce(std::string_view, Request& request, std::string&) {
  request.overwrite = Overwrite::Allow;
  return true;
}

bool TakeLog(std::string_view file, Request& request, std::string&) {
  request.logFile = std::string(file);
  return true;
}

// The whole text as a number in the base; empty on anything else.
std::optional<uint32_t> ParseNumber(std::string_view text, int base) {
  uint32_t value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

bool TakeSerial(std::string_view text, Request& request, std::string& error) {
  const std::string_view digits =
      text.starts_with("0x") || text.starts_with("0X") ? text.substr(2) : text;
  const std::optional<uint32_t> address = ParseNumber(digits, 16);
  if (!address || *address > 0xFFFF) {
    error = "--serial needs a hexadecimal word address, got '" + std::string(text) + "'";
    return false;
  }
  request.serial.address = static_cast<int32_t>(*address);
  return true;
}

bool TakeSerialFile(std::string_view file, Request& request, std::string&) {
  request.serial.counterFile = std::string(file);
  return true;
}

bool TakeSerialFormat(std::string_view text, Request& request, std::string& error) {
  constexpr std::pair<std::string_view, SerialFormat> Formats[] = {
      {"dec", SerialFormat::Decimal}, {"hex", SerialFormat::Hex}, {"bin", SerialFormat::Binary}};
  for (const auto& [name, format] : Formats) {
    if (text != name) continue;
    request.serial.format = format;
    return true;
  }
  error = "--serial-format needs dec, hex or bin, got '" + std::string(text) + "'";
  return false;
}

// Up to the 64-bit number's twenty decimal digits.
constexpr uint32_t MostSerialWidth = 20;

bool TakeSerialWidth(std::string_view text, Request& request, std::string& error) {
  const std::optional<uint32_t> width = ParseNumber(text, 10);
  if (!width || *width < 1 || *width > MostSerialWidth) {
    error = "--serial-width needs a number from 1 to 20, got '" + std::string(text) + "'";
    return false;
  }
  request.serial.width = static_cast<int32_t>(*width);
  return true;
}

bool TakePort(std::string_view port, Request& request, std::string&) {
  request.port = std::string(port);
  request.origins.port = CommandLineOrigin;
  return true;
}

template <bool On>
bool TakeVddSwitch(std::string_view, Request& request, std::string&) {
  request.vddSwitch = On;
  request.origins.vddSwitch = CommandLineOrigin;
  return true;
}

bool TakeRegions(std::string_view list, Request& request, std::string& error) {
  const std::optional<RegionChoice> regions = RegionChoice::Parse(list, error);
  if (regions) request.regions = *regions;
  return regions.has_value();
}

constexpr Option<Request> Isp84Options[] = {
    {{"--read", "FILE", "read the whole chip into FILE, an Intel HEX chip image"},
     TakeModeWithFile<Mode::Read>},
    {{"--force", "", "with --read: replace FILE when it exists"}, TakeForce},
    {{"--verify", "FILE", "compare the chip with the object file FILE, writing nothing"},
     TakeModeWithFile<Mode::Verify>},
    {{"--erase", "", "erase every cell of the chip, code-protected or not"}, TakeMode<Mode::Erase>},
    {{"--check", "", "diagnose the programmer step by step, writing nothing"},
     TakeMode<Mode::Check>},
    {{"--blank-check", "", "list every cell that does not read blank, writing nothing"},
     TakeMode<Mode::BlankCheck>},
    {{"-e, --erase-first", "",
      "erase the whole chip before programming: it then holds the\n"
      "file, and blanks where the file says nothing"},
     TakeSwitch<&Request::eraseFirst>},
    {{"--keep-ee", "",
      "read the EE data before anything erases it and write it back;\n"
      "the file's own EE bytes stand over it"},
     TakeSwitch<&Request::keepEe>},
    {{"--loop", "",
      "program one chip after another: after each, wait until it\n"
      "is taken out and another put in; Ctrl-C ends with a summary"},
     TakeSwitch<&Request::loop>},
    {{"--regions", "LIST",
      "program, verify or read only these regions, comma-separated:\n"
      "program, ids, config, ee (default all); the others stay"},
     TakeRegions},
    {{"-p, --part", "PART",
      "the part in the socket (--list-parts); default: the part\n"
      "its device ID names, else a PIC16C84"},
     TakePart<&Request::part>},
    {{"--list-parts", "", "list the parts, with their device IDs and memory sizes"},
     TakeSwitch<&Request::listParts>},
    {{"--accept-lockout", "",
      "program a configuration word with the internal oscillator and\n"
      "MCLR off, which keeps the chip out of programming mode"},
     TakeSwitch<&Request::acceptLockout>},
    {{"--vdd-switch", "",
      "the circuit switches the chip's VDD on D6: enter programming\n"
      "mode Vpp first on the parts that ask for it"},
     TakeVddSwitch<true>},
    {{"--no-vdd-switch", "", "the circuit has no VDD switch, whatever the settings file says"},
     TakeVddSwitch<false>},
    {{"--overwrite-calibration", "",
      "write the file's OSCCAL and band gap bits over the chip's\n"
      "factory calibration (PIC12F629/675, PIC16F630/676)"},
     TakeSwitch<&Request::overwriteCalibration>},
    {{"--osccal", "WORD",
      "write OSCCAL as WORD, a RETLW such as 3480: the way back\n"
      "for a chip whose calibration is lost"},
     TakeOsccal},
    {{"--json", "",
      "at the end, one JSON object on standard output saying what the\n"
      "run saw and did; the text goes to standard error"},
     TakeSwitch<&Request::json>},
    {{"--log", "FILE",
      "append one JSON line saying how the run went to FILE, opened\n"
      "before the chip is touched"},
     TakeLog},
    {{"--serial", "ADDRESS",
      "give each chip a serial number at the hexadecimal word ADDRESS:\n"
      "program memory (as RETLW words), ID locations or EE data"},
     TakeSerial},
    {{"--serial-file", "FILE",
      "with --serial: the counter file holding the next number, advanced\n"
      "once the chip verifies"},
     TakeSerialFile},
    {{"--serial-format", "FORMAT",
      "with --serial: dec (default) or hex digits as ASCII characters,\n"
      "or bin, bytes; most significant first"},
     TakeSerialFormat},
    {{"--serial-width", "N", "with --serial: the digits or bytes written (default 4)"},
     TakeSerialWidth},
    {{"-q, --quiet", "", "print no text, only the JSON object with --json"},
     TakeSwitch<&Request::quiet>},
    {{"-P, --port", "PORT",
      "the parallel port: a ppdev device (/dev/parport1) or a\n"
      "hexadecimal I/O base (0x278); default /dev/parport0, then 0x378"},
     TakePort},
};

// What the options say against the rest of the command line; empty when
// they agree.
std::string Disagreement(const Request& request, const CommandLine& line) {
  if (request.overwrite == Overwrite::Allow && request.mode != Mode::Read) {
    return "--force goes with --read";
  }
  if (request.overwriteCalibration && request.osccal) {
    return "--osccal and --overwrite-calibration name different values for OSCCAL";
  }
  if ((request.eraseFirst || request.keepEe) &&
      (request.mode != Mode::Program || line.operands.empty())) {
    return std::string(request.eraseFirst ? "--erase-first" : "--keep-ee") +
           " goes with programming a FILE";
  }
  if (!request.regions.All()) {
    if (request.eraseFirst) return "--erase-first erases every region; it goes without --regions";
    const bool withFile = request.mode == Mode::Read || request.mode == Mode::Verify ||
                          (request.mode == Mode::Program && !line.operands.empty());
    if (!withFile) return "--regions goes with programming a FILE, --verify or --read";
  }
  if (request.loop && (request.mode != Mode::Program || line.operands.empty())) {
    return "--loop goes with programming a FILE";
  }
  const SerialChoice& serial = request.serial;
  if (serial.address.has_value() != serial.counterFile.has_value()) {
    return serial.address ? "--serial needs --serial-file" : "--serial-file goes with --serial";
  }
  if (serial.address && (request.mode != Mode::Program || line.operands.empty())) {
    return "--serial goes with programming a FILE";
  }
  if (request.mode != Mode::Program && !line.operands.empty()) {
    return std::string(ModeOption(request.mode)) + " takes no FILE besides its own, got '" +
           line.operands.front() + "'";
  }
  return {};
}

}  // namespace

Isp84CommandLine ParseIsp84CommandLine(std::span<const std::string> arguments, Request request) {
  CommandLine line = ParseCommandLine(Isp84Options, Operands::Files, arguments, request);
  if (line.action == CommandLine::Action::Run) line.error = Disagreement(request, line);
  if (!line.error.empty()) line.action = CommandLine::Action::Error;
  if (line.action != CommandLine::Action::Run) return {line.action, {}, line.error};
  // Only the first file name counts; any more are ignored.
  if (request.mode == Mode::Program && !line.operands.empty()) {
    request.file = line.operands.front();
  }
  return {line.action, request, ""};
}

std::string Isp84Usage() {
  return HelpText("isp84 [OPTIONS] [FILE]",
                  "Programs the chip in the programmer with the Intel HEX file FILE and\n"
                  "verifies it; without FILE, gives the chip a reset cycle.",
                  Isp84OptionTexts());
}

std::vector<OptionText> Isp84OptionTexts() {
  return OptionTexts<Request>(Isp84Options);
}

}  // namespace isp84
