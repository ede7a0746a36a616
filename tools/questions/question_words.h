// Questions read as words, the way the pool checks compare them: lower-case
// runs of letters and digits, with the words that shape a question ("which",
// "the", "how many") set apart from the words that say what it is about.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace knowloft {

// Letters and digits make words; so do the accented letters of code page 437
// (128 to 165), so that "Z\x81rich" is one word.
bool IsWordCharacter(char c);

// Lower-case runs of letters and digits: "Who's the 1st?" gives who, s, the, 1st.
std::vector<std::string> WordsOf(std::string_view text);

// "keys" and "key" count as one word.
std::string Singular(std::string word);

// A word that shapes a question rather than says what it is about.
bool IsFrameWord(std::string_view word);

// The words of `text` that say what it is about, singular: no frame word and
// no single letter.
std::set<std::string> MeaningWords(std::string_view text);

}  // namespace knowloft
