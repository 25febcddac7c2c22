#include "run/calibration_keeper.h"

#include <bit>
#include <charconv>
#include <vector>

#include "run/read_chip.h"
#include "text/format.h"

namespace isp84 {
namespace {

// Two reads alike out of at most four, as the chip reader proves a walk.
constexpr int MostReads = 4;

std::string ValuesText(const CalibrationWords& values, const FactoryCalibration& calibration) {
  const int shift = std::countr_zero(calibration.configBits);
  std::string bits;
  for (int bit = std::popcount(calibration.configBits) - 1; bit >= 0; --bit) {
    bits += (values.configBits >> (shift + bit) & 1) != 0 ? '1' : '0';
  }
  return "OSCCAL " + HexWordText(values.osccal) + ", band gap " + bits;
}

// The state file: what it names, a line each, that a person can read too.
std::string StateText(const Part& part, const ChipIdentity& chip, const CalibrationWords& values) {
  return "isp84 factory calibration, saved before a bulk erase\n"
         "part " +
         std::string(part.name) + "\ndevice-id " + HexWordText(chip.deviceId) + "\nosccal " +
         HexWordText(values.osccal) + "\nconfig-bits " + HexWordText(values.configBits) + "\n";
}

std::optional<uint16_t> Field(const std::string& text, const std::string& key) {
  const std::size_t at = text.find("\n" + key + " ");
  if (at == std::string::npos) return std::nullopt;
  const char* first = text.data() + at + key.size() + 2;
  unsigned value = 0;
  const auto [end, status] = std::from_chars(first, text.data() + text.size(), value, 16);
  if (status != std::errc() || end - first != 4 || value > WordBits) return std::nullopt;
  return static_cast<uint16_t>(value);
}

std::optional<CalibrationWords> ParseState(const std::string& text,
                                           const FactoryCalibration& calibration) {
  const std::optional<uint16_t> osccal = Field(text, "osccal");
  const std::optional<uint16_t> bits = Field(text, "config-bits");
  if (!osccal || !bits || (*bits & ~calibration.configBits) != 0) return std::nullopt;
  return CalibrationWords{*osccal, *bits};
}

// Whether a write of saved over cells that held it could have left chip: a
// program-only cycle clears bits, never sets them.
bool ClearedFrom(const CalibrationWords& chip, const CalibrationWords& saved) {
  return (chip.osccal & ~saved.osccal) == 0 && (chip.configBits & ~saved.configBits) == 0;
}

}  // namespace

CalibrationKeeper::CalibrationKeeper(Programmer& programmer, const Part& part,
                                     const ChipIdentity& chip, const Request& request,
                                     WordProgrammer& words)
    : programmer_(programmer), part_(part), chip_(chip), request_(request), words_(words) {}

std::string CalibrationKeeper::FileName() const {
  // Nothing else on the chip outlives an erase: its part and device ID,
  // revision bits and all, are what the next run can match.
  return PartOptionName(part_) + "-" + HexWordText(chip_.deviceId) + ".calibration";
}

void CalibrationKeeper::Keep(const CalibrationWords& values) {
  if (words_.KeptCalibration() || request_.overwriteCalibration) return;
  CalibrationWords kept = values;
  if (request_.osccal) kept.osccal = *request_.osccal;
  words_.KeepCalibration(kept);
  // A file's OSCCAL and band gap bits are not written, and the user is told.
  programmer_.console.WriteLine(
      "Calibration:        " + ValuesText(kept, *part_.calibration) +
      (request_.mode == Mode::Program ? " kept, not the file's" : " kept"));
}

bool CalibrationKeeper::TakeFromChip() {
  if (!part_.calibration) return true;
  proved_ = ReadProved();
  if (proved_) Keep(*proved_);
  return proved_.has_value();
}

std::optional<CalibrationReading> CalibrationKeeper::ReadAlike() {
  std::vector<CalibrationReading> reads;
  for (int read = 0; read < MostReads; ++read) {
    const CalibrationReading reading = ReadCalibration(programmer_.device, *part_.calibration);
    // Out of step, or not where it counted, it proves nothing, however many
    // reads agree.
    if (reading.deviceId != chip_.deviceId || !reading.InStep()) continue;
    for (const CalibrationReading& earlier : reads) {
      if (earlier.values == reading.values && earlier.firstWord == reading.firstWord) {
        return reading;
      }
    }
    reads.push_back(reading);
  }
  return std::nullopt;
}

std::optional<CalibrationWords> CalibrationKeeper::ReadProved() {
  const std::optional<CalibrationReading> alike = ReadAlike();
  if (!alike) return std::nullopt;
  if (alike->OsccalPlaced()) return alike->values;
  // A read whose counter a fault moved to the configuration space, in step,
  // reads its rows, none of which holds a RETLW: most of them blank, as an
  // erased OSCCAL. Two such reads agree, as do two that lag where OSCCAL
  // reads as word 0; two whole walks that agree, each proved where it stood
  // and its device ID the chip's, do not.
  const std::optional<ChipReading> reading = ReadChip(programmer_.device, part_, NoProgress);
  if (!reading || reading->deviceId != chip_.deviceId) return std::nullopt;
  return CalibrationIn(reading->chip);
}

bool CalibrationKeeper::Save() {
  // Already saved: a cut run's values, which this chip's cells no longer hold.
  if (!part_.calibration || saved_ || overwriting_) return true;
  Console& console = programmer_.console;
  StateFiles& state = programmer_.platform.state;
  const std::string path = state.PathOf(FileName());
  // Another chip's values wait in the file; writing over them would lose them.
  if (const std::optional<std::string> waiting = state.Read(FileName())) {
    console.WriteLine("Calibration:        " + path +
                      " holds another chip's, which it needs: not writing. Put that chip in, "
                      "or move the file away.");
    return false;
  }
  // Nothing was written since the run proved them.
  const std::optional<CalibrationWords> read = proved_ ? proved_ : ReadProved();
  if (!read) {
    console.WriteLine(
        "Calibration:        never read the same twice: not writing. Try isp84 --check.");
    return false;
  }
  if (request_.overwriteCalibration) {
    console.WriteLine("Calibration:        " + ValuesText(*read, *part_.calibration) +
                      " on the chip, overwritten by the file's");
    overwriting_ = true;
    return true;
  }
  Keep(*read);
  const CalibrationWords& kept = *words_.KeptCalibration();
  if (const std::error_code error = state.Write(FileName(), StateText(part_, chip_, kept))) {
    console.WriteLine("Calibration:        could not be saved to " + path + ": " + error.message() +
                      ", not writing.");
    return false;
  }
  saved_ = true;
  console.WriteLine("Calibration saved:  " + path);
  console.WriteLine("If this run is cut, run isp84 again on this chip: it puts them back.");
  return true;
}

bool CalibrationKeeper::WriteAndReadBack(const CalibrationWords& values) {
  const FactoryCalibration& calibration = *part_.calibration;
  DeviceCommands& device = programmer_.device;
  device.EnterProgramMode();
  device.AdvanceTo(calibration.osccalAddress);
  device.LoadProgramData(values.osccal);
  device.BeginProgramming(part_.write);
  // The other bits stay erased: the programming pass clears those the file asks for.
  const int32_t config = (BlankWord & ~calibration.configBits) | values.configBits;
  device.LoadConfiguration(config);
  device.AdvanceTo(ConfigWordAddress);
  device.LoadProgramData(config);
  device.BeginProgramming(part_.write);
  const std::optional<CalibrationWords> read = ReadProved();
  if (read == values) return true;
  programmer_.console.StartLine();
  programmer_.console.WriteLine(
      "Calibration:        reads " +
      (read ? ValuesText(*read, calibration) : std::string("differently each time")) + ", not " +
      ValuesText(values, calibration) + "; kept in " +
      programmer_.platform.state.PathOf(FileName()));
  return false;
}

bool CalibrationKeeper::Restore() {
  return !saved_ || WriteAndReadBack(*words_.KeptCalibration());
}

int32_t CalibrationKeeper::ProtectionWord(int32_t configWord) const {
  const std::optional<CalibrationWords>& kept = words_.KeptCalibration();
  if (!kept) return configWord;
  return (configWord & ~part_.calibration->configBits) | kept->configBits;
}

void CalibrationKeeper::ShowRestored(ChipContents& chip) const {
  if (saved_) SetCalibration(chip, *words_.KeptCalibration());
}

bool CalibrationKeeper::Settle(const std::optional<ChipContents>& verified) {
  if (!saved_) return true;
  const CalibrationWords& kept = *words_.KeptCalibration();
  const std::optional<CalibrationWords> read = verified ? CalibrationIn(*verified) : ReadProved();
  StateFiles& state = programmer_.platform.state;
  if (read != kept) {
    programmer_.console.WriteLine(
        "Calibration:        reads " +
        (read ? ValuesText(*read, *part_.calibration) : std::string("differently each time")) +
        ", not " + ValuesText(kept, *part_.calibration) + "; kept in " + state.PathOf(FileName()) +
        ": run isp84 again on this chip.");
    return false;
  }
  state.Remove(FileName());
  saved_ = false;
  return true;
}

bool CalibrationKeeper::Resume() {
  if (!part_.calibration) return true;
  StateFiles& state = programmer_.platform.state;
  const std::optional<std::string> text = state.Read(FileName());
  if (!text) return true;
  Console& console = programmer_.console;
  const FactoryCalibration& calibration = *part_.calibration;
  const std::string path = state.PathOf(FileName());
  const std::optional<CalibrationWords> saved = ParseState(*text, calibration);
  const std::optional<CalibrationWords> chip = ReadProved();
  if (!saved || !chip) {
    console.WriteLine("Calibration:        " + path +
                      (saved ? " waits, but the chip never read the same twice"
                             : " is not a calibration isp84 saved: left as it is"));
    return !saved;
  }
  // Only cells an erase left blank, or a restore already wrote, take the
  // saved values. Other values are another chip's, or one put right since,
  // unless a write over the saved values could have left them: that clears
  // bits, which only an erase sets again.
  const bool osccalOwn = chip->osccal != BlankWord && chip->osccal != saved->osccal;
  const bool bitsOwn =
      chip->configBits != calibration.configBits && chip->configBits != saved->configBits;
  if (osccalOwn || bitsOwn) {
    if (!ClearedFrom(*chip, *saved)) {
      console.WriteLine("Calibration:        " + path + " holds " +
                        ValuesText(*saved, calibration) + ", this chip " +
                        ValuesText(*chip, calibration) + ": left as they are");
      return true;
    }
    console.WriteLine("Calibration:        " + ValuesText(*saved, calibration) +
                      " from a cut run; this chip reads " + ValuesText(*chip, calibration) +
                      ": put back after an erase");
  } else if (*chip != *saved && part_.Protected(chip_.configWord)) {
    // A protected chip takes no write: the erase that lifts the protection
    // comes first in every run that writes.
    console.WriteLine("Calibration:        " + ValuesText(*saved, calibration) +
                      " from a cut run: put back after the protected chip's erase");
  } else if (*chip != *saved) {
    console.Write("Calibration:        " + ValuesText(*saved, calibration) + " from a cut run");
    if (!WriteAndReadBack(*saved)) return false;
    console.WriteLine(" restored");
  }
  // The file goes only when the run settles: its writes can still fail.
  Keep(*saved);
  saved_ = true;
  return true;
}

}  // namespace isp84
