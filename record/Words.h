#pragma once
// Every word a player reads around the game itself, in each language: the page's cards,
// buttons, labels and failures, the windows' titles, menus and boxes, the notices. The game's
// own texts (Texts.h) are drawn into its frame; these are shown by the page or the system,
// so none of them needs a glyph of the game's. The page gets them at build time
// (tools/words_json.cpp). "{name}" in a sentence is filled with the value of that name.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/Language.h"
#include "record/Texts.h"

namespace vexa {

const TextTable& JapaneseWords();
const TextTable& EnglishWords();
const TextTable& WordsOf(Language language);

namespace word {
// The windows.
inline constexpr std::string_view WindowTitle = "window-title";    // with the key that switches languages
inline constexpr std::string_view SwitchMenu = "window-switch-menu";  // the system menu's entry
inline constexpr std::string_view CannotStart = "cannot-start";
inline constexpr std::string_view Stopped = "stopped";
inline constexpr std::string_view DamagedSave = "damaged-save";
inline constexpr std::string_view NoSound = "no-sound";
inline constexpr std::string_view SaveFolderIsFile = "save-folder-is-file";
inline constexpr std::string_view SaveFolderUnusable = "save-folder-unusable";
inline constexpr std::string_view SaveFolderReadOnly = "save-folder-read-only";
inline constexpr std::string_view SaveInTheWay = "save-in-the-way";
inline constexpr std::string_view UnpackBlocked = "unpack-blocked";
inline constexpr std::string_view UnpackFailed = "unpack-failed";
inline constexpr std::string_view UnpackDamaged = "unpack-damaged";
inline constexpr std::string_view WrongCommandLine = "wrong-command-line";
// The page.
inline constexpr std::string_view PageDescription = "page-description";
inline constexpr std::string_view CanvasLabel = "page-canvas-label";
inline constexpr std::string_view LanguageGroup = "page-language-group";
inline constexpr std::string_view HowtoIntro = "page-howto-intro";
inline constexpr std::string_view HowtoMouseTerm = "page-howto-mouse-term";
inline constexpr std::string_view HowtoMouse = "page-howto-mouse";
inline constexpr std::string_view HowtoFingerTerm = "page-howto-finger-term";
inline constexpr std::string_view HowtoFinger = "page-howto-finger";
inline constexpr std::string_view HowtoBars = "page-howto-bars";
inline constexpr std::string_view HowtoCommands = "page-howto-commands";
inline constexpr std::string_view HowtoRetry = "page-howto-retry";
inline constexpr std::string_view Paused = "page-paused";
inline constexpr std::string_view Start = "page-start";
inline constexpr std::string_view GoOn = "page-go-on";
inline constexpr std::string_view Loading = "page-loading";
inline constexpr std::string_view LoadingShare = "page-loading-share";
inline constexpr std::string_view FullScreen = "page-full-screen";
inline constexpr std::string_view FullScreenHint = "page-full-screen-hint";
inline constexpr std::string_view LeaveFullScreen = "page-leave-full-screen";
inline constexpr std::string_view ReportLink = "page-report-link";
inline constexpr std::string_view SavesHere = "page-saves-here";
inline constexpr std::string_view NoReport = "page-no-report";
inline constexpr std::string_view NoStorage = "page-no-storage";
inline constexpr std::string_view NotKept = "page-not-kept";
inline constexpr std::string_view PageNoSound = "page-no-sound";
inline constexpr std::string_view CueFailed = "page-cue-failed";
inline constexpr std::string_view NeedsScript = "page-needs-script";
inline constexpr std::string_view ScriptDamaged = "page-script-damaged";
inline constexpr std::string_view NoWasm = "page-no-wasm";
inline constexpr std::string_view TooOld = "page-too-old";
inline constexpr std::string_view NoWorker = "page-no-worker";
inline constexpr std::string_view NoGameScript = "page-no-game-script";
inline constexpr std::string_view FileDamaged = "page-file-damaged";
inline constexpr std::string_view PageError = "page-error";
inline constexpr std::string_view NotOffline = "page-not-offline";
inline constexpr std::string_view WholePixels = "page-whole-pixels";
inline constexpr std::string_view WholePixelsHint = "page-whole-pixels-hint";
inline constexpr std::string_view FilesDamaged = "page-files-damaged";
inline constexpr std::string_view ReloadFiles = "page-reload-files";
}  // namespace word

// The keys every table holds, each once, in the tables' order.
const std::vector<std::string_view>& WordKeys();

// The sentence of `key` in `language` with each "{name}" replaced by its value; a key the
// table lacks is an internal error, and so is a name the sentence does not hold.
std::string Word(Language language, std::string_view key,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values = {});

// A sentence to be said once the language is known: its key and the values of its places.
struct Told {
  std::string_view key;
  std::vector<std::pair<std::string, std::string>> values;
};
std::string Word(Language language, const Told& told);

// The names of a sentence's "{name}" places, in order.
std::vector<std::string> PlaceNames(std::string_view sentence);

}  // namespace vexa
