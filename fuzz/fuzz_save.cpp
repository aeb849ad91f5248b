// Any bytes as "save.dat": a result text, and the destination untouched unless it succeeded.
// Then the first 24 bytes as a block with its right check code (which mutations alone almost
// never keep): a block the game takes as plausible must survive every command.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "FuzzFile.h"
#include "command/UnitCommand.h"
#include "core/UnitForm.h"
#include "lib/BrixSaveLoad.h"
#include "lib/BrixTimer.h"
#include "lib/Checked.h"
#include "lib/GamePaths.h"
#include "record/UnitData.h"

namespace {

void PlayEveryCommand(const vexa::SaveBlock& block) {
  if (vexa::SaveGameBlock(block) != vexa::ResultSuccess) std::abort();
  vexa::GameState g;
  try {
    vexa::TFormMain form(g, nullptr, nullptr, 1);
    const bool plausible = vexa::SaveBlockPlausible(block);
    if (plausible != !g.battleOn || g.damagedSave == plausible) std::abort();
    if (!plausible) return;
    for (const vexa::Command c : {vexa::Command::UpgradeHp, vexa::Command::UpgradeAttack, vexa::Command::UpgradeAp,
                                  vexa::Command::Save, vexa::Command::Train, vexa::Command::Advance}) {
      g.battleOn = false;
      g.selectedCommand = static_cast<std::int32_t>(c);
      vexa::RunCommand(g);
    }
  } catch (const vexa::VexaError&) {
    std::abort();  // a save the game loads stopped it
  }
  vexa::TBrixTimer::Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool entered = [] {
    vexa::SetDataFolder(VEXA_ROOT);
    std::filesystem::current_path(FuzzFolder());
    return true;
  }();
  (void)entered;
  WriteInput("save.dat", data, size);
  std::uint8_t block[24];
  std::memset(block, 0xa5, sizeof block);
  const std::string result = vexa::TBrixSaveLoad::Load(block, 24);
  if (result != vexa::ResultSuccess) {
    for (std::uint8_t b : block)
      if (b != 0xa5) std::abort();
  } else if (size < 34 || std::memcmp(block, data, 24) != 0) {
    std::abort();
  }
  if (size >= 24) {
    vexa::SaveBlock b;
    std::int32_t fields[6];
    std::memcpy(fields, data, sizeof fields);
    b.exp = fields[0];
    b.maxHp = fields[1];
    b.attack = fields[2];
    b.maxAp = fields[3];
    b.stage = fields[4];
    b.trainingCount = fields[5];
    PlayEveryCommand(b);
  }
  return 0;
}
