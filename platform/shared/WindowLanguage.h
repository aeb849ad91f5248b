#pragma once
// The player's switch of language in a window: the L key on every window, and on Windows the
// system menu's entry too. The game goes on in the other language, the title says how to
// switch back, and the choice is kept for the next start (window.conf).
#include <optional>
#include <string>

#include "lib/Language.h"
#include "session/Session.h"

namespace vexa {

// The key that switches, as SDL and Windows both name it.
inline constexpr char SwitchLanguageKey = 'L';

// The window's title in `language`: the game's name, and the key to the other language.
std::string WindowTitleIn(Language language);

// What the player chose in this game; none until they switch.
class WindowLanguage {
 public:
  // Switches the session's game to the other language and returns it.
  Language Switch(Session& session);
  std::optional<Language> Chosen() const { return chosen_; }

 private:
  std::optional<Language> chosen_;
};

}  // namespace vexa
