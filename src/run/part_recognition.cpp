#include "run/part_recognition.h"

#include <algorithm>
#include <vector>

#include "text/format.h"

namespace isp84 {
namespace {

const Part* IdentifiedPart(const ChipIdentity& chip) {
  for (const Part* part : Parts) {
    if (part->Identifies(chip.deviceId)) return part;
  }
  return nullptr;
}

// A part without a device ID that is told by the 1s of its missing
// configuration bits alone, as the PIC16C84 is.
bool ToldByConfigBits(const Part& part) {
  return !part.deviceId && (WordBits & ~part.config.implemented & ~part.config.readAsZero) != 0;
}

std::string Revision(const Part& part, const ChipIdentity& chip) {
  return std::to_string(chip.deviceId & part.deviceId->revisionMask);
}

std::string NameOption(const Part& part) {
  return "--part " + PartOptionName(part);
}

// The parts without an ID that the configuration word leaves possible and
// that nothing else tells apart: the user names one of them.
std::string NamesToChooseFrom(const ChipIdentity& chip) {
  std::string names;
  for (const Part* part : Parts) {
    if (part->deviceId || ToldByConfigBits(*part)) continue;
    if (!part->ShowsOwnConfigBits(chip.configWord)) continue;
    names += (names.empty() ? "" : " or ") + NameOption(*part);
  }
  return names;
}

std::string Unnamed(const ChipIdentity& chip) {
  const std::string names = NamesToChooseFrom(chip);
  if (chip.deviceId == 0 && chip.configWord == 0) {
    return "Device ID and Config Word read 0000: the data line may be held low; if the link is "
           "sound, name the part with " +
           names + ", exiting.";
  }
  return "Config Word " + HexWordText(chip.configWord) + " is no " +
         std::string(Parts.front()->name) + "'s: name the part in the socket with " + names +
         "; a bad link reads so too (try isp84 --check), exiting.";
}

// A named part that a VDD-first entry may not reach reads no device ID
// when its configuration runs its program with MCLR off.
bool LockedOutPerhaps(const Request& request, const ChipIdentity& chip) {
  return request.part != nullptr && request.part->entry == Entry::VppFirst && !request.vddSwitch &&
         !request.part->Identifies(chip.deviceId) && chip.deviceId == BlankWord;
}

std::string LockedOutLine(const Part& part) {
  return "No " + std::string(part.name) +
         " device ID at 2006 (read 3FFF): a chip set to run with MCLR off is reached only Vpp "
         "first, with the VDD switch (--vdd-switch); else check the part and the link, exiting.";
}

bool NothingAnswers(const ChipIdentity& chip) {
  return chip.deviceId == BlankWord && chip.configWord == BlankWord;
}

}  // namespace

ChipIdentity ReadChipIdentity(DeviceCommands& device, const Request& request) {
  device.UseWaitsOf(request.part != nullptr ? *request.part : *Parts.front(), request.vddSwitch);
  const ChipIdentity chip = device.ReadConfigBits();
  if (request.part != nullptr || !request.vddSwitch || !NothingAnswers(chip)) return chip;
  std::vector<ProgrammerWaits> tried;
  for (const Part* part : Parts) {
    if (part->entry != Entry::VppFirst || std::ranges::find(tried, part->waits) != tried.end()) {
      continue;
    }
    tried.push_back(part->waits);
    device.UseWaitsOf(*part, true);
    const ChipIdentity found = device.ReadConfigBits();
    if (IdentifiedPart(found) != nullptr) return found;
  }
  return chip;
}

const Part* RecognisePart(const Part* named, const ChipIdentity& chip, std::string& problem) {
  const Part* identified = IdentifiedPart(chip);
  if (named == nullptr) {
    if (identified != nullptr) return identified;
    // The default part, unnamed, may be any part without an ID that reads as it.
    if (Parts.front()->ShowsOwnConfigBits(chip.configWord)) return &Pic16c84Unnamed;
    problem = Unnamed(chip);
    return nullptr;
  }
  if (identified != nullptr && !named->Identifies(chip.deviceId)) {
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
  if (!named->deviceId && !named->ShowsOwnConfigBits(chip.configWord)) {
    problem = Unnamed(chip);
    return nullptr;
  }
  return named;
}

std::string DeviceTypeLine(const Part& part, const ChipIdentity& chip) {
  if (ToldByConfigBits(part)) return {};
  std::string line = "Device type:        " + std::string(part.name);
  if (part.Identifies(chip.deviceId)) line += " (revision " + Revision(part, chip) + ")";
  return line;
}

PartInSocket ReadPartInSocket(DeviceCommands& device, Console& console, const Request& request) {
  PartInSocket socket{nullptr, ReadChipIdentity(device, request)};
  std::string problem;
  socket.part = RecognisePart(request.part, socket.chip, problem);
  if (socket.part != nullptr) device.UseWaitsOf(*socket.part, request.vddSwitch);
  if (LockedOutPerhaps(request, socket.chip)) problem = LockedOutLine(*request.part);
  const std::string line = socket.part ? DeviceTypeLine(*socket.part, socket.chip) : problem;
  if (!line.empty()) console.WriteLine(line);
  return socket;
}

PartInSocket ReadPartInSocket(Programmer& programmer, const Request& request) {
  const PartInSocket socket = ReadPartInSocket(programmer.device, programmer.console, request);
  programmer.report.chip = socket.chip;
  programmer.report.part = socket.part;
  return socket;
}

}  // namespace isp84
