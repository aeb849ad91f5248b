#pragma once
// The player's switch of language, taken between two steps.
#include "lib/Language.h"
#include "record/UnitData.h"

namespace vexa {

// Every line the game appends from now on, the script's still to come among them, is in
// `language`; the lines already in the panel stay as they were.
void SwitchLanguage(GameState& g, Language language);

}  // namespace vexa
