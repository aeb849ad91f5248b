/*
 * Finds the words around the game by key in one table per language and fills their named "{name}"
 * places. Both Word overloads go through Fill, one with borrowed name and value views, the other
 * with a Told's owned strings. WordKeys takes its order from the English table, and PlaceNames
 * lists a sentence's places.
 */
#include "record/Words.h"

#include <algorithm>

#include "lib/Checked.h"

namespace vexa {

const TextTable& WordsOf(Language language) {
  return language == Language::English ? EnglishWords() : JapaneseWords();
}

const std::vector<std::string_view>& WordKeys() {
  // The English table alone fixes the keys and their order; the lambda runs once, on the first
  // call.
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> all;
    for (const TextEntry& e : EnglishWords()) all.push_back(e.key);
    return all;
  }();
  return keys;
}

// "The folder {folder} cannot be used ({reason})" gives {"folder", "reason"}; a '{' with no '}'
// after it ends the list.
std::vector<std::string> PlaceNames(std::string_view sentence) {
  std::vector<std::string> names;
  for (std::size_t at = sentence.find('{'); at != std::string_view::npos; at = sentence.find('{', at + 1)) {
    const std::size_t end = sentence.find('}', at);
    if (end == std::string_view::npos) break;
    names.emplace_back(sentence.substr(at + 1, end - at - 1));
  }
  return names;
}

namespace {

// Values may be views or owned strings; for a name given twice the first value wins, and values
// the sentence never names are ignored.
template <class Values>
std::string Fill(Language language, std::string_view key, const Values& values) {
  const std::vector<std::string>& lines = LinesOf(WordsOf(language), key);
  VEXA_ASSERT(lines.size() == 1, "Words");
  const std::string& pattern = lines.front();
  // One pass over the sentence, so a value holding braces is never read as a place.
  std::string out;
  std::size_t from = 0;
  // The next search starts at `from`, just past the closing brace just filled.
  for (std::size_t at = pattern.find('{'); at != std::string::npos; at = pattern.find('{', from)) {
    const std::size_t end = pattern.find('}', at);
    // An unclosed '{' stops the filling; it and the rest are copied as they stand.
    if (end == std::string::npos) break;
    const std::string_view name = std::string_view(pattern).substr(at + 1, end - at - 1);
    const auto value = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
    VEXA_ASSERT(value != values.end(), "Words");
    out.append(pattern, from, at - from);
    out += value->second;
    from = end + 1;
  }
  out.append(pattern, from, std::string::npos);
  return out;
}

}  // namespace

std::string Word(Language language, std::string_view key,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  return Fill(language, key, values);
}

// The key is only a view, so it must point at text that outlives the Told, such as a word::
// constant.
std::string Word(Language language, const Told& told) { return Fill(language, told.key, told.values); }

}  // namespace vexa
