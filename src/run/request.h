#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chip/part.h"
#include "chip/region_choice.h"
#include "platform/file_writer.h"

namespace isp84 {

// What isp84 is asked to do with the chip.
enum class Mode {
  Program,     // program and verify the object file, or without one give a reset cycle
  Read,        // read the whole chip into a chip image file
  Verify,      // compare the chip with the object file, writing nothing
  Erase,       // erase every cell, protected or not
  Check,       // diagnose the programmer, writing nothing
  BlankCheck,  // list every cell that does not read blank, writing nothing
};

enum class SerialFormat { Decimal, Hex, Binary };

// --serial: where each chip's serial number goes, and how it is written.
struct SerialChoice {
  std::optional<int32_t> address{};  // none: no serial number
  SerialFormat format = SerialFormat::Decimal;
  int32_t width = 4;  // digits, or bytes
  std::optional<std::string> counterFile{};
};

// Where each setting of the programmer circuit came from, as --check shows
// it: "default", "command line", or the settings file and line.
struct SettingOrigins {
  std::string port = "default";
  std::string vddSwitch = "default";
};

struct Request {
  Mode mode = Mode::Program;
  // Program and Verify: the object file (Program without one: a reset
  // cycle); Read: the file the chip image goes to.
  std::optional<std::string> file;
  const Part* part = nullptr;               // null: the part the chip shows
  Overwrite overwrite = Overwrite::Refuse;  // Read: --force replaces the file
  std::string port{};                       // empty: the default port
  // Program a configuration word that this circuit, entering VDD first,
  // could never get the chip back into programming mode from.
  bool acceptLockout = false;
  // The circuit switches the chip's VDD on its D6 line: programming mode is
  // entered Vpp first where the part asks for it.
  bool vddSwitch = false;
  SettingOrigins origins{};
  // Program: every cell erased before the file is programmed.
  bool eraseFirst = false;
  // Program: the EE bytes read before anything erases them, and written back.
  bool keepEe = false;
  bool listParts = false;  // print the parts, one a line, and touch no port
  // A part with a factory calibration: write the file's OSCCAL and band gap
  // bits instead of keeping the chip's.
  bool overwriteCalibration = false;
  // An OSCCAL to write instead of the chip's: the way back for a lost one.
  std::optional<uint16_t> osccal{};
  // One JSON object on standard output at the end; the text for a person
  // goes to standard error.
  bool json = false;
  bool quiet = false;  // no text for a person at all
  // A JSON Lines record of the run appended to this file, opened before the run.
  std::optional<std::string> logFile{};
  SerialChoice serial{};
  // Program, Verify, Read: the regions programmed, compared or written to
  // the image; the others left as the chip holds them.
  RegionChoice regions{};
  // Program one chip after another until a stop request (RunNextChipLoop).
  bool loop = false;
};

}  // namespace isp84
