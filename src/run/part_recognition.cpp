#include "run/part_recognition.h"

#include "text/format.h"

namespace isp84 {
namespace {

// A PIC16C84 reads the configuration bits it lacks as 1s.
constexpr uint16_t Pic16c84MissingBits = WordBits & ~Pic16c84.config.implemented;

const Part* IdentifiedPart(const ChipIdentity& chip) {
  for (const Part* part : Parts) {
    if (part->Identifies(chip.deviceId)) return part;
  }
  return nullptr;
}

std::string Revision(const Part& part, const ChipIdentity& chip) {
  return std::to_string(chip.deviceId & part.deviceId->revisionMask);
}

std::string NameOption(const Part& part) {
  return "--part " + PartOptionName(part);
}

// Without an ID, only the PIC16C84 can be told by what it reads.
std::string Unnamed(const ChipIdentity& chip) {
  const std::string names = NameOption(Pic16f84) + " or " + NameOption(Pic16f83);
  if (chip.deviceId == 0 && chip.configWord == 0) {
    return "Device ID and Config Word read 0000: the data line may be held low; if the link is "
           "sound, name the part with " +
           names + ", exiting.";
  }
  return "Config Word " + HexWordText(chip.configWord) +
         " is no PIC16C84's: name the part in the socket with " + names +
         "; a bad link reads so too (try isp84 --check), exiting.";
}

}  // namespace

const Part* RecognisePart(const Part* named, const ChipIdentity& chip, std::string& problem) {
  const Part* identified = IdentifiedPart(chip);
  const bool pic16c84Bits = (chip.configWord & Pic16c84MissingBits) == Pic16c84MissingBits;
  if (named == nullptr) {
    if (identified != nullptr) return identified;
    if (pic16c84Bits) return &Pic16c84Unnamed;
    problem = Unnamed(chip);
    return nullptr;
  }
  if (identified != nullptr && identified != named) {
    problem = "Device ID " + HexWordText(chip.deviceId) + " is a " + std::string(identified->name) +
              " (revision " + Revision(*identified, chip) + "), not a " + std::string(named->name) +
              ": name it with " + NameOption(*identified) + ", exiting.";
    return nullptr;
  }
  if (named->deviceId && identified == nullptr) {
    problem = "No " + std::string(named->name) + " device ID at 2006 (read " +
              HexWordText(chip.deviceId) +
              "): check the part in the socket and the programmer's link, exiting.";
    return nullptr;
  }
  if (named == &Pic16c84 && !pic16c84Bits) {
    problem = Unnamed(chip);
    return nullptr;
  }
  return named;
}

std::string DeviceTypeLine(const Part& part, const ChipIdentity& chip) {
  if (part.name == Pic16c84.name) return {};
  std::string line = "Device type:        " + std::string(part.name);
  if (part.Identifies(chip.deviceId)) line += " (revision " + Revision(part, chip) + ")";
  return line;
}

PartInSocket ReadPartInSocket(DeviceCommands& device, Console& console, const Part* named) {
  PartInSocket socket{nullptr, device.ReadConfigBits()};
  std::string problem;
  socket.part = RecognisePart(named, socket.chip, problem);
  const std::string line = socket.part ? DeviceTypeLine(*socket.part, socket.chip) : problem;
  if (!line.empty()) console.WriteLine(line);
  return socket;
}

}  // namespace isp84
