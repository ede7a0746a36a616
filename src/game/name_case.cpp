#include "game/name_case.h"

#include <array>
#include <string_view>

#include "platform/text.h"

namespace knowloft {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Any byte that is not an ASCII letter ends a word, so "2nd" is "2Nd".
void CapitaliseWords(std::string& name) {
  bool in_word = false;
  for (char& c : name) {
    if (!IsLetter(c)) {
      in_word = false;
      continue;
    }
    std::string letter(1, c);
    c = (in_word ? ToLower(letter) : ToUpper(letter))[0];
    in_word = true;
  }
}

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A numeral counts only after a first and a last name: "Smith Iii" stays.
bool HasRomanNumeralSuffix(const std::string& name) {
  static constexpr std::array<std::string_view, 3> kNumerals = {" Ii", " Iii", " Iv"};
  bool numeral = false;
  for (std::string_view tail : kNumerals) numeral = numeral || EndsWith(name, tail);
  size_t first_blank = name.find(' ');
  return numeral && name.find(' ', first_blank + 1) != std::string::npos;
}

}  // namespace

void NameCase(std::string& name) {
  CapitaliseWords(name);
  if (!HasRomanNumeralSuffix(name)) return;
  size_t last_blank = name.rfind(' ');
  name = name.substr(0, last_blank) + ToUpper(name.substr(last_blank));
}

}  // namespace knowloft
