// The words around the game in Japanese.
#include "record/Words.h"

namespace vexa {

// Looked up through the word:: keys; placeholders such as {reason}, {file}, {folder} and {percent}
// are filled by the caller, as StartSession does for DamagedSave with its reason.
const TextTable& JapaneseWords() {
  // A function-local static, built once on the first call; C++ makes that first build thread-safe.
  // Adjacent literals join into one text, so each split message is a single string. The option
  // names (--dir, --help) and the file names here must follow any change to the command line, and
  // the L in the first two entries is the key that switches languages.
  static const TextTable table{
      {word::WindowTitle, {"V.E.X.A.　― L：English"}},
      {word::SwitchMenu, {"English (L)"}},
      {word::CannotStart, {"ゲームを始められません：{reason}"}},
      {word::Stopped, {"内部エラーのため、ゲームが止まりました：{reason}"}},
      {word::DamagedSave,
       {"save.dat を読み込めなかったため（{reason}）、新しいゲームを始めます。最初のセーブで、古いファイルは "
        "save.dat.damaged として残ります。"}},
      {word::NoSound, {"音を出す装置がありません（{reason}）。音なしで遊べます。"}},
      {word::SaveFolderIsFile,
       {"セーブ用のフォルダーを作れません：フォルダーがあるべき場所に、ファイル {file} があります。そのファイルを消すか"
        "名前を変えるか、--dir で別のフォルダーを選んでください。"}},
      {word::SaveFolderUnusable,
       {"フォルダー {folder} をセーブに使えません（{reason}）。ドライブの空き容量と書き込みの許可を確かめるか、"
        "--dir で別のフォルダーを選んでください。"}},
      {word::SaveFolderReadOnly,
       {"フォルダー {folder} に書き込めません（{reason}）。遊べますが、セーブはできません。進み具合を残すには、"
        "--dir で別のフォルダーを選んでください。"}},
      {word::SaveInTheWay,
       {"{file} という名前のフォルダー（またはファイルでないもの）があります。遊べますが、セーブはできません。"
        "それを移すか消すか、--dir で別のフォルダーを選んでください。"}},
      {word::UnpackBlocked,
       {"ゲームの絵と音を展開できません：フォルダーがあるべき場所に、ファイル {file} があります。そのファイルを消すか"
        "名前を変えてから、もう一度ゲームを始めてください。"}},
      {word::UnpackFailed,
       {"ゲームの絵と音を {folder} に展開できません（{reason}）。ドライブの空き容量と書き込みの許可を確かめてから、"
        "もう一度ゲームを始めてください。"}},
      {word::UnpackDamaged,
       {"vexa.exe の中にあるゲームのファイルが壊れています（{file}）。ゲームをもう一度ダウンロードしてください。"}},
      {word::WrongCommandLine,
       {"ゲームの起動のしかたが正しくありません：{reason}。ゲームを始めるショートカットかコマンドを直してください"
        "（コマンドプロンプトで vexa.exe --help と打つと、使えるオプションが出ます）。"}},
      {word::PageDescription, {"V.E.X.A.：マウスか指で遊ぶ、十ステージの一騎打ち。ブラウザでそのまま遊べます。"}},
      {word::CanvasLabel, {"一騎打ちの画面：右があなた、左が敵。ＨＰとＡＰのバー、メッセージ欄"}},
      {word::LanguageGroup, {"言語"}},
      {word::HowtoIntro, {"十ステージの一騎打ち。あなたは右に立ち、左の敵を倒します。"}},
      {word::HowtoMouseTerm, {"マウス："}},
      {word::HowtoMouse, {"あなたはポインターの方へ歩きます。左クリックで攻撃、右ボタンを押している間は防御。"}},
      {word::HowtoFingerTerm, {"指："}},
      {word::HowtoFinger, {"あなたは指の方へ歩きます。短いタップで攻撃、二本目の指をどこかに置いている間は防御。"}},
      {word::HowtoBars,
       {"ＨＰは体力で、0 になると負けです。ＡＰは行動に使い（攻撃 20、防御は 1 ステップ 2）、ひとりでに戻ります。"}},
      {word::HowtoCommands,
       {"戦いの合間は、右ボタン（二本指のタップ）で六つのコマンドから選び、左クリック（タップ）で実行します："
        "【セーブ】【ＨＰ強化】【攻撃強化】【ＡＰ強化】【修行】（同じステージをもう一度）【前進】（次のステージへ）。"}},
      {word::HowtoRetry, {"負けたら、10 回クリック（タップ）すると最後のセーブからやり直せます。"}},
      {word::Paused, {"一時停止中：クリックかタップで続けます。"}},
      {word::Start, {"スタート"}},
      {word::GoOn, {"続ける"}},
      {word::Loading, {"読み込み中…"}},
      {word::LoadingShare, {"読み込み中… {percent} %"}},
      {word::FullScreen, {"全画面"}},
      {word::FullScreenHint, {"全画面（F11）"}},
      {word::LeaveFullScreen, {"全画面を終える"}},
      {word::ReportLink,
       {"レポートをダウンロード（{file}：ステージ、修行回数、ＨＰ、攻撃、ＡＰ、Exp を Shift-JIS の一行で）"}},
      {word::SavesHere, {"セーブはこのブラウザの中に残ります。"}},
      {word::NoReport, {"レポートはまだありません。セーブしたときと、エンディングで書かれます。"}},
      {word::NoStorage,
       {"このブラウザはページにデータを残させません（プライベートウィンドウでしょうか）。遊べますが、セーブはできません。"}},
      {word::NotKept,
       {"このブラウザはセーブを残すと約束しませんでした。空き容量が足りなくなると消されることがあります。"}},
      {word::PageNoSound, {"このブラウザではページから音が出せないため、音なしで遊べます。"}},
      {word::CueFailed, {"音 {file} はここでは鳴らせません。その音なしで続けます。"}},
      {word::NeedsScript,
       {"このゲームには JavaScript が要りますが、このブラウザでは切られています。有効にしてページを読み込み直してください。"}},
      {word::ScriptDamaged,
       {"ゲームのスクリプトが壊れています。ページを読み込み直してください。直らないときは、サーバー上のページが"
        "欠けています。"}},
      {word::NoWasm,
       {"このブラウザは、ゲームに要る WebAssembly を動かせません。新しいブラウザで開いてください。"}},
      {word::TooOld, {"このブラウザはゲームには古すぎます。新しいブラウザで開いてください。"}},
      {word::NoWorker,
       {"このブラウザはここではゲームのワーカーを始めません。ウェブサーバーから、新しいブラウザで開いてください。"}},
      {word::NoGameScript,
       {"ゲームのファイル index.js を読み込めませんでした。ページを読み込み直してください。直らないときは、サーバー上の"
        "ページが欠けています。"}},
      {word::FileDamaged,
       {"ゲームのファイルを読み込めないか、壊れています。ページを読み込み直してください。直らないときは、サーバー上の"
        "ページが欠けています。"}},
      {word::PageError, {"ページのエラーでゲームが止まりました。ページを読み込み直してください。"}},
      {word::NotOffline, {"ここではページをオフライン用に残せません：{reason}"}},
      {word::WholePixels, {"整数倍"}},
      {word::WholePixelsHint, {"ゲームを整数倍の大きさだけで表示し、どのドットも同じ大きさにします"}},
      {word::FilesDamaged, {"ゲームのファイルが壊れて届きました。読み込み直すと遊べます。"}},
      {word::ReloadFiles, {"読み込み直す"}},
  };
  // The reference stays valid for the rest of the program, since the table is never rebuilt or
  // freed.
  return table;
}

}  // namespace vexa
