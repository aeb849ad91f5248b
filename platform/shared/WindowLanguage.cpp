/*
 * Builds the window title per language and toggles the running game between English and Japanese,
 * remembering the player's choice.
 */
#include "platform/shared/WindowLanguage.h"

#include "record/Words.h"

namespace vexa {

std::string WindowTitleIn(Language language) { return Word(language, word::WindowTitle); }

Language WindowLanguage::Switch(Session& session) {
  const Language to = session.Game().language == Language::English ? Language::Japanese : Language::English;
  session.Post(LanguageSwitch{to});
  chosen_ = to;
  return to;
}

}  // namespace vexa
