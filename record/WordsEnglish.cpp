// The words around the game in English.
#include "record/Words.h"

namespace vexa {

// Built once, on the first call; WordKeys takes every key and its order from this table. The place
// names in a sentence must be the ones callers pass, or Fill's check fails. A sentence with no
// place comes back unchanged, and {{"percent", "42"}} turns LoadingShare into "Loading… 42 %". For
// WrongCommandLine, the command-line parser's message first loses its leading "vexa: ", its " (see
// vexa --help)" and its trailing newlines, so that it reads inside "...a wrong command line:
// {reason}.".
const TextTable& EnglishWords() {
  static const TextTable table{
      {word::WindowTitle, {"V.E.X.A. — L: 日本語"}},
      {word::SwitchMenu, {"日本語 (L)"}},
      {word::CannotStart, {"The game cannot start: {reason}"}},
      {word::Stopped, {"The game stopped because of an internal error: {reason}"}},
      {word::DamagedSave,
       {"save.dat could not be loaded ({reason}), so a new game begins; the first save keeps the old file as "
        "save.dat.damaged"}},
      {word::NoSound, {"No sound device ({reason}): the game plays without sound."}},
      {word::SaveFolderIsFile,
       {"The folder for your saves cannot be made: {file} is a file, where a folder should be. Delete or rename "
        "that file, or choose another folder with --dir."}},
      {word::SaveFolderUnusable,
       {"The folder {folder} cannot be used for your saves ({reason}). Make sure its drive has free space and that "
        "you may write there, or choose another folder with --dir."}},
      {word::SaveFolderReadOnly,
       {"The folder {folder} cannot be written ({reason}): you can play, but saving will fail. Choose another folder "
        "with --dir to keep your progress."}},
      {word::SaveInTheWay,
       {"There is a folder, or something else that is not a file, named {file}: you can play, but saving will fail. "
        "Move or delete it, or choose another folder with --dir."}},
      {word::UnpackBlocked,
       {"The game cannot unpack its pictures and sounds: {file} is a file, where a folder should be. Delete or "
        "rename that file, then start the game again."}},
      {word::UnpackFailed,
       {"The game cannot unpack its pictures and sounds into {folder} ({reason}). Make sure its drive has free space "
        "and that you may write there, then start the game again."}},
      {word::UnpackDamaged,
       {"The game's own files inside vexa.exe are damaged ({file}): please download the game again."}},
      {word::WrongCommandLine,
       {"The game was started with a wrong command line: {reason}. Correct the shortcut or command that starts it "
        "(vexa.exe --help in a command prompt lists the options)."}},
      {word::PageDescription, {"V.E.X.A., a duel in ten stages played with the mouse or a finger, in the browser."}},
      {word::CanvasLabel,
       {"The duel: your fighter on the right, the enemy on the left, the HP and AP bars and the message panel"}},
      {word::LanguageGroup, {"Language"}},
      {word::HowtoIntro, {"A duel in ten stages. Your fighter stands on the right; beat the enemy on the left."}},
      {word::HowtoMouseTerm, {"Mouse:"}},
      {word::HowtoMouse, {"your fighter walks toward the pointer. Left click: attack. Hold the right button: guard."}},
      {word::HowtoFingerTerm, {"Finger:"}},
      {word::HowtoFinger,
       {"your fighter walks toward your finger. A short tap: attack. Hold a second finger anywhere: guard."}},
      {word::HowtoBars,
       {"HP is life: at 0 the fight is lost. AP pays for actions (an attack 20, a guard 2 a step) and comes back "
        "by itself."}},
      {word::HowtoCommands,
       {"Between battles, the right button (or a two-finger tap) picks one of six commands and a left click (a tap) "
        "carries it out: save, more HP, more attack, more AP, train (fight this stage again) and advance (the next "
        "stage)."}},
      {word::HowtoRetry, {"Beaten: ten clicks (taps) start again from the last save."}},
      {word::Paused, {"Paused: click or tap to go on."}},
      {word::Start, {"Start"}},
      {word::GoOn, {"Go on"}},
      {word::Loading, {"Loading…"}},
      {word::LoadingShare, {"Loading… {percent} %"}},
      {word::FullScreen, {"Full screen"}},
      {word::FullScreenHint, {"Full screen (F11)"}},
      {word::LeaveFullScreen, {"Leave full screen"}},
      {word::ReportLink,
       {"Download the report ({file}: your stage, training count, HP, attack, AP and EXP on one Japanese Shift-JIS "
        "line)"}},
      {word::SavesHere, {"The game saves in this browser."}},
      {word::NoReport, {"There is no report yet: the game writes it when you save and at the end."}},
      {word::NoStorage,
       {"This browser does not let the page keep data (a private window?): the game plays, but cannot save."}},
      {word::NotKept,
       {"This browser did not promise to keep the save: it may clear it when it runs short of space."}},
      {word::PageNoSound, {"This browser gives the page no sound, so the game plays silently."}},
      {word::CueFailed, {"The sound {file} cannot be played here; the game goes on without it."}},
      {word::NeedsScript,
       {"The game needs JavaScript, which is turned off in this browser: please turn it on and reload the page."}},
      {word::ScriptDamaged,
       {"The game's script is damaged: please reload the page; if this stays, the page on its server is "
        "incomplete."}},
      {word::NoWasm,
       {"This browser cannot run WebAssembly, which the game needs: please open the page in a current browser."}},
      {word::TooOld, {"This browser is too old for the game: please open the page in a current browser."}},
      {word::NoWorker,
       {"This browser will not start the game's worker here: please open the page from a web server, in a current "
        "browser."}},
      {word::NoGameScript,
       {"The game's file index.js could not be loaded: please reload the page; if this stays, the page on its "
        "server is incomplete."}},
      {word::FileDamaged,
       {"A file of the game could not be loaded or is damaged: please reload the page; if this stays, the page on "
        "its server is incomplete."}},
      {word::PageError, {"The game stopped because of an error in the page: please reload the page."}},
      {word::NotOffline, {"The page cannot be kept for offline play here: {reason}"}},
      {word::WholePixels, {"Whole pixels"}},
      {word::WholePixelsHint, {"Show the game only at whole scales, every pixel the same size"}},
      {word::FilesDamaged, {"The game's files arrived damaged. Load them again to play."}},
      {word::ReloadFiles, {"Load again"}},
  };
  // A static local, so the lines that LinesOf hands out from it stay valid until the program ends.
  return table;
}

}  // namespace vexa
