// Writes the page's words of every language (the keys "page-...") as one JSON object,
// {"ja": {KEY: SENTENCE}, "en": {...}}, for the page, which shows them before the game's code
// has loaded.
// Usage: words_json OUT
#include <fstream>
#include <iostream>
#include <string>

#include "record/Words.h"

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static const char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    } else if (c == '<') {
      out += "\\u003c";  // never "</script" inside the page's script
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: words_json OUT\n";
    return 2;
  }
  std::string json = "{";
  for (const vexa::Language language : {vexa::Language::Japanese, vexa::Language::English}) {
    if (json.size() > 1) json += ",";
    json += "\n\"" + std::string(vexa::LanguageName(language)) + "\":{";
    bool first = true;
    for (const vexa::TextEntry& e : vexa::WordsOf(language)) {
      if (!e.key.starts_with("page-")) continue;  // the windows' words never reach the page
      json += first ? "\n" : ",\n";
      first = false;
      json += Quoted(std::string(e.key)) + ":" + Quoted(e.lines.front());
    }
    json += "}";
  }
  json += "}\n";
  std::ofstream out(argv[1], std::ios::binary);
  out << json;
  if (!out.flush()) {
    std::cerr << "words_json: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
