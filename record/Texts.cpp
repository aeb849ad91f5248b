/*
 * Finds the game's texts by key in one table per language and fills one-line messages. TextsOf
 * picks the table, LinesOf walks it for the key and checks that the key is there, and Text takes a
 * single-line entry and fills its "{}" places from the left.
 */
#include "record/Texts.h"

#include <algorithm>

#include "lib/Checked.h"

namespace vexa {

// Built once, on the first call; it names all 34 keys of the text namespace in the header's order.
const std::vector<std::string_view>& TextKeys() {
  static const std::vector<std::string_view> keys{
      text::Hit,        text::Defeated,    text::Victory,      text::ExpGained,    text::RetryCountdown,
      text::ResumedAt,  text::Saved,       text::SaveFailed,   text::AtLimit,      text::NoExp,
      text::Upgraded,   text::LabelHp,     text::LabelAttack,  text::LabelAp,      text::BarHp,
      text::BarAttack,  text::BarAp,       text::PromptSave,   text::PromptHp,     text::PromptAttack,
      text::PromptAp,   text::PromptTrain, text::PromptAdvance, text::Stage1,      text::Stage2,
      text::Stage3,     text::Stage4,      text::Stage5,       text::Stage6,       text::Stage7,
      text::Stage8,     text::Stage9,      text::Stage10,      text::Ending};
  return keys;
}

// The "stage" prefix covers stage1 to stage10, so "stage10" is a script and "saved" is not; any
// other key starting with "stage" would count as a script too.
bool IsScriptKey(std::string_view key) { return key.starts_with("stage") || key == text::Ending; }

// Every language but English gets the Japanese table.
const TextTable& TextsOf(Language language) {
  return language == Language::English ? EnglishTexts() : JapaneseTexts();
}

const std::vector<std::string>& LinesOf(const TextTable& table, std::string_view key) {
  // A linear search: if a key appears twice, the first entry wins, and the lines returned are the
  // table's own.
  const auto entry = std::find_if(table.begin(), table.end(), [&](const TextEntry& e) { return e.key == key; });
  VEXA_ASSERT(entry != table.end(), "Texts");
  return entry->lines;
}

const std::vector<std::string>& TextLines(Language language, std::string_view key) {
  return LinesOf(TextsOf(language), key);
}

std::string Text(Language language, std::string_view key, std::initializer_list<std::string_view> values) {
  const std::vector<std::string>& lines = TextLines(language, key);
  VEXA_ASSERT(lines.size() == 1, "Texts");
  const std::string& pattern = lines.front();
  // Each "{}" from the left takes the next value while values last; the text between is
  // copied a run at a time, not a byte at a time.
  std::string out;
  std::size_t from = 0;
  // A "{}" with no value left stays as written, and values past the last "{}" are dropped: "{} of
  // {}" with the one value "3" gives "3", then " of {}" copied from offset 2.
  for (const std::string_view value : values) {
    const std::size_t at = pattern.find("{}", from);
    if (at == std::string::npos) break;
    out.append(pattern, from, at - from);
    out += value;
    from = at + 2;
  }
  out.append(pattern, from, std::string::npos);
  return out;
}

}  // namespace vexa
