/*
 * Cuts text into lower-case words and thins them to the sorted set of words that carry its
 * meaning. MeaningWords drops single characters and frame words from what WordsOf yields, then
 * passes the rest through Singular.
 */
#include "question_words.h"

#include <cctype>

namespace knowloft {

namespace {

const std::set<std::string, std::less<>> kFrameWords = {
    "an",    "and",   "are",  "as",    "at",  "be",   "been",  "by",   "can",   "did",
    "do",    "does",  "for",  "from",  "had", "has",  "have",  "how",  "in",    "is",
    "it",    "its",   "many", "much",  "of",  "on",   "or",    "that", "the",   "their",
    "there", "these", "this", "those", "to",  "was",  "were",  "what", "when",  "where",
    "which", "who",   "whom", "whose", "why", "with", "would", "name", "called"};

}  // namespace

bool IsWordCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // The cast comes first because isalnum is undefined for negative values, which a plain char
  // above 127 may have.
  return std::isalnum(byte) != 0 || (byte >= 128 && byte <= 165);
}

std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  // The added blank closes a word that ends the text.
  for (char c : std::string(text) + " ") {
    if (IsWordCharacter(c)) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  return words;
}

std::string Singular(std::string word) {
  // "keys" becomes "key", while "bus" (too short) and "glass" (double s) stay whole.
  if (word.size() > 3 && word.back() == 's' && word[word.size() - 2] != 's') word.pop_back();
  return word;
}

bool IsFrameWord(std::string_view word) { return kFrameWords.count(word) != 0; }

std::set<std::string> MeaningWords(std::string_view text) {
  std::set<std::string> meaning;
  // The frame test must come before Singular: "does" would turn into "doe" and slip past the list.
  for (auto& word : WordsOf(text))
    if (word.size() > 1 && !IsFrameWord(word)) meaning.insert(Singular(std::move(word)));
  return meaning;
}

}  // namespace knowloft
