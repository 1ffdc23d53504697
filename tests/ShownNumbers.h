#pragma once
// Whether a text shows a number that is not finite: a word "nan", "inf" or "infinity" in
// any case ("-nan", "INF", "1.#INF"), but not a word that merely contains them
// ("Information", "Inferior"). A word the user typed and the program only repeats (a
// material's name, an unknown option) is the user's, not a computed number: such words can
// be passed as `typed`. Used by the monkey test and the fuzz targets.

#include <string>
#include <string_view>
#include <vector>

// The words of a text: runs of ASCII letters.
inline std::vector<std::string_view> TextWords(std::string_view text) {
  std::vector<std::string_view> words;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  size_t i = 0;
  while (i < text.size()) {
    if (!letter(text[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && letter(text[j])) ++j;
    words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

inline bool ShowsNonFinite(std::string_view text, const std::vector<std::string_view>& typed = {}) {
  for (std::string_view w : TextWords(text)) {
    std::string word(w);
    for (char& c : word) c = static_cast<char>(c | 0x20);
    if (word != "nan" && word != "inf" && word != "infinity") continue;
    bool repeated = false;
    for (std::string_view t : typed) repeated = repeated || t == w;
    if (!repeated) return true;
  }
  return false;
}
