// The players' words: each language holds every key once, with the same named places, so a
// sentence that lacks a value (or names one the page never gives) fails here, not on a
// player's screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "record/Words.h"

namespace vexa {
namespace {

// Empty when `table` holds the keys of `reference`, each once and in one line, with the same
// places; else what is wrong.
std::string WordsFault(const TextTable& table, const TextTable& reference) {
  std::set<std::string_view> seen;
  for (const TextEntry& e : table)
    if (!seen.insert(e.key).second) return "the key " + std::string(e.key) + " twice";
  if (table.size() != reference.size()) return "another number of keys";
  for (const TextEntry& ref : reference) {
    const auto mine = std::find_if(table.begin(), table.end(), [&](const TextEntry& e) { return e.key == ref.key; });
    if (mine == table.end()) return "no sentence for " + std::string(ref.key);
    if (mine->lines.size() != 1 || mine->lines.front().empty()) return std::string(ref.key) + ": not one sentence";
    std::vector<std::string> a = PlaceNames(mine->lines.front()), b = PlaceNames(ref.lines.front());
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b) return std::string(ref.key) + ": other places";
  }
  return "";
}

TEST(Words, EveryLanguageHoldsEveryKeyWithTheSamePlaces) {
  for (const Language language : {Language::Japanese, Language::English})
    EXPECT_EQ(WordsFault(WordsOf(language), EnglishWords()), "") << LanguageName(language);
  EXPECT_EQ(WordKeys().size(), EnglishWords().size());
}

// The check itself, on tables that each differ in one thing.
TEST(Words, AMissingKeyOrAnotherPlaceIsCaught) {
  const TextTable& full = JapaneseWords();
  TextTable missing(full.begin() + 1, full.end());
  TextTable twice = full;
  twice.back() = full.front();
  TextTable renamed = full;
  const auto damaged = std::find_if(renamed.begin(), renamed.end(), [](const TextEntry& e) { return e.key == word::CueFailed; });
  damaged->lines = {"音 {name} は鳴らせません。"};
  for (const TextTable* table : {&missing, &twice, &renamed}) EXPECT_NE(WordsFault(*table, EnglishWords()), "");
}

TEST(Words, PlacesAreFilledByNameOnceAndValuesAreNotReadAgain) {
  EXPECT_EQ(Word(Language::English, word::CueFailed, {{"file", "dun.wav"}}),
            "The sound dun.wav cannot be played here; the game goes on without it.");
  EXPECT_EQ(Word(Language::Japanese, word::LoadingShare, {{"percent", "{percent}"}}), "読み込み中… {percent} %");
  EXPECT_EQ(Word(Language::English, word::Start), "Start");
}

// A sentence decided before its language is known (a failure at start) is said later in
// whichever language the player has then.
TEST(Words, ASentenceToldLaterIsFilledInEitherLanguage) {
  const Told told{word::SaveFolderUnusable, {{"folder", "C:\\Users\\me\\AppData\\Roaming\\vexa"}, {"reason", "{x}"}}};
  EXPECT_EQ(Word(Language::English, told).rfind("The folder C:\\Users\\me\\AppData\\Roaming\\vexa cannot be used for "
                                                "your saves ({x}).", 0), 0u);
  EXPECT_EQ(Word(Language::Japanese, told).rfind("フォルダー C:\\Users\\me\\AppData\\Roaming\\vexa をセーブに使えません（{x}）", 0),
            0u);
}

}  // namespace
}  // namespace vexa
