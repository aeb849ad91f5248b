#include "core/LanguageSwitch.h"

#include <string>
#include <vector>

#include "lib/Checked.h"
#include "stage/UnitStage.h"

namespace vexa {

void SwitchLanguage(GameState& g, Language language) {
  g.language = language;
  // Between battles the script is not read: the next stage fills it in the new language anyway
  // (and after a restart it may still hold another stage's lines).
  if (!g.ending && !g.battleOn) return;
  const std::vector<std::string>& lines =
      g.ending ? EndingScriptLines(language) : StageScriptLines(language, g.saveBlock.stage);
  VEXA_ASSERT(static_cast<std::int64_t>(lines.size()) == g.scriptCount, "LanguageSwitch");
  for (std::size_t i = 0; i < lines.size(); ++i) g.scriptLines[i] = lines[i];
}

}  // namespace vexa
