#include "session/GameStart.h"

#include "lib/BrixSaveLoad.h"
#include "lib/FontFace.h"
#include "record/Words.h"

namespace vexa {

// The first step would load the font (its configuration, then the face, or the page's glyph
// file); done right after start-up it fills the wait before that step, which the scheduler
// counts from the form's creation, instead of delaying the first frame.
void LoadFontEarly(const GameState& g) {
  if (!g.backbuffer) return;
  TextLayout layout;
  try {
    LayOutText(g.backbuffer->FontName(), g.backbuffer->FontSize(), g.backbuffer->FontStyle(), " ", layout);
  } catch (const std::exception&) {
    // Without a font the first step that draws text stops the game and says why.
  }
}

StartedSession StartSession(const SessionOptions& options) {
  StartedSession started;
  started.session = std::make_unique<Session>(options);
  if (started.session->Game().damagedSave) {
    const std::string why = TBrixSaveLoad::WhyNotLoaded(static_cast<std::int32_t>(SaveFileSize - 10));
    started.notice = Word(Language::English, word::DamagedSave, {{"reason", why}});
    started.told = Word(options.language, word::DamagedSave, {{"reason", why}});
  }
  if (!options.fontByCaller) LoadFontEarly(started.session->Game());
  return started;
}

std::string StopMessage(const std::exception& e, Language language) {
  return Word(language, word::Stopped, {{"reason", e.what()}});
}

}  // namespace vexa
