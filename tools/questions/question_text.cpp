/*
 * Turns a sysop's text into question records, and records back into text. The text is cut into
 * lines and fed to a parser, which gathers "Key: value" lines into a block until a blank line or
 * the end of the text closes it; the block then becomes the pack's header, a question, or nothing
 * but errors. Errors do not stop the reading: they are collected and handed over in line order. A
 * faulty block gives no question, so callers must look at the errors before they use the
 * questions. Values are held in code page 437 and converted at both ends.
 */
#include "question_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/text.h"
#include "platform/utf8_text.h"
#include "question_check.h"

namespace knowloft {

namespace {

// The values index kKeyNames and the arrays in Block. The four answers must stay next to each
// other, since code steps through them as kAnswerA + i, and kNumber must stay before kQuestion,
// where the search for missing keys begins.
enum Key { kNumber, kQuestion, kAnswerA, kAnswerB, kAnswerC, kAnswerD, kRight, kKeyCount };

constexpr std::array<const char*, kKeyCount> kKeyNames = {"Number", "Q", "A",    "B",
                                                          "C",      "D", "Right"};

// Names and fields are looked up by these values, so kHeaderKeyNames and HeaderField must keep the
// same order.
enum HeaderKey { kTitle, kAuthor, kLicence, kLanguage, kCategory, kHeaderKeyCount };

constexpr std::array<const char*, kHeaderKeyCount> kHeaderKeyNames = {"Title", "Author", "Licence",
                                                                      "Language", "Category"};

// Points into the header passed in, so writing through it changes that header. The key must be a
// valid one, not the -1 of a failed lookup.
std::string* HeaderField(PackHeader& header, int key) {
  std::array<std::string*, kHeaderKeyCount> fields = {
      &header.title, &header.author, &header.licence, &header.language, &header.category};
  return fields[static_cast<size_t>(key)];
}

// One block of the source while it is read: each key's value and the line
// it stood on (0 while the key has not appeared).
struct Block {
  int first_line = 0;
  std::string topic;
  std::array<std::string, kKeyCount> values;
  std::array<int, kKeyCount> lines{};
  // Set by Error while the block is open; FinishBlock then drops the question.
  bool faulty = false;
};

// Takes the lines in order, then EndOfText, then Result once, which moves the questions and errors
// out.
class Parser {
 public:
  explicit Parser(std::string_view source_name) : source_name_(source_name) {}

  void Line(int line_number, std::string_view line);
  // Closes a last block that has no blank line behind it; without this the final question would be
  // lost.
  void EndOfText() { FinishBlock(); }
  QuestionSource Result();

 private:
  void Error(int line, const std::string& problem);
  std::string Cp437Line(int line, std::string_view text);
  void KeyLine(int line, std::string_view text);
  bool HeaderLine(int line, std::string_view name, std::string_view value);
  void CheckValue(int line, Key key, const std::string& value);
  void FinishBlock();
  bool AssignNumber(int& number);

  std::string source_name_;
  QuestionSource result_;
  // A question's missing keys are only known at its end, so errors are
  // gathered with their lines and put in line order at the end.
  std::vector<std::pair<int, std::string>> errors_;
  Block block_;
  bool in_block_ = false;
  bool in_header_ = false;  // the block being read is the pack's header
  bool any_block_ = false;  // a block has been read before this one
  int last_number_ = 0;
  std::string next_topic_;  // the last topic line since the previous question
};

// Some editors begin a UTF-8 file with it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Expects code page 437, as the parser holds values after conversion, and turns it back into UTF-8
// for the message.
std::string Quoted(std::string_view text) {
  return "\"" + Cp437AsUtf8(text, LowBytes::kControls) + "\"";
}

// Only spaces count as blank. A line holding just a tab does not end a block; it is reported as a
// control character.
bool IsBlank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

bool IsComment(std::string_view line) {
  size_t first = line.find_first_not_of(' ');
  return first != std::string_view::npos && line[first] == '#';
}

// The word of a "# topic: <word>" comment, in any letter case; empty for any
// other comment.
std::string TopicOf(std::string_view comment) {
  // "# Topic: rivers" gives "rivers"; "# note: rivers" gives nothing. The line must hold a '#',
  // which IsComment has made sure of.
  std::string_view rest = comment.substr(comment.find('#') + 1);
  size_t colon = rest.find(':');
  if (colon == std::string_view::npos || ToUpper(Trim(rest.substr(0, colon))) != "TOPIC") return {};
  return Trim(rest.substr(colon + 1));
}

int HeaderKeyOf(std::string_view name) {
  std::string upper = ToUpper(Trim(name));
  // Both spellings are taken, while messages use the one in kHeaderKeyNames.
  if (upper == "LICENSE") upper = "LICENCE";
  for (int k = 0; k < kHeaderKeyCount; ++k)
    if (upper == ToUpper(kHeaderKeyNames[k])) return k;
  return -1;
}

int KeyOf(std::string_view name) {
  const std::string upper = ToUpper(Trim(name));
  for (int k = 0; k < kKeyCount; ++k)
    if (upper == ToUpper(kKeyNames[k])) return k;
  return -1;
}

std::string AnswerName(Key key) { return std::string("answer ") + kKeyNames[key]; }

void Parser::Error(int line, const std::string& problem) {
  errors_.emplace_back(line, source_name_ + " line " + std::to_string(line) + ": " + problem);
  // Works only while the block is open, which is why FinishBlock reports missing keys before it
  // clears in_block_.
  if (in_block_) block_.faulty = true;
}

QuestionSource Parser::Result() {
  std::stable_sort(errors_.begin(), errors_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& error : errors_) result_.errors.push_back(std::move(error.second));
  return std::move(result_);
}

std::string Hex(char32_t ch, int digits) {
  // The digits are a minimum: 9 with two digits gives "09", while 0x1F600 with four gives "1F600".
  // Eight digits are the most a 32-bit value needs, so the buffer suffices.
  char hex[16];
  std::snprintf(hex, sizeof hex, "%0*X", digits, static_cast<unsigned>(ch));
  return hex;
}

// The text form is UTF-8, as a sysop's editor writes it; the records hold
// code page 437, the PC character set the game shows to every caller. Each
// character the PC cannot show is reported at its column (which makes the
// question faulty) and left out, so that the rest of the line is still read.
std::string Parser::Cp437Line(int line, std::string_view text) {
  std::string bytes;
  int column = 0;
  for (size_t at = 0; at < text.size();) {
    ++column;
    const size_t start = at;
    // This call moves `at` on, and the loop has no other step. Columns therefore count characters,
    // not bytes: a two-byte "é" takes one column.
    std::optional<char32_t> ch = NextUtf8Char(text, at);
    const std::string where = "column " + std::to_string(column) + ": ";
    std::optional<uint8_t> code = ch ? UnicodeToCp437(*ch) : std::nullopt;
    // Must come first: undecodable bytes leave code empty as well, and the branches after it read
    // *ch.
    if (!ch) {
      Error(line, where + "byte 0x" + Hex(static_cast<uint8_t>(text[start]), 2) +
                      " is not UTF-8 (save the file as UTF-8)");
    } else if (!code) {
      Error(line, where + "\"" + std::string(text.substr(start, at - start)) + "\" (U+" +
                      Hex(*ch, 4) + ") is not in code page 437, the character set the game shows");
    } else if (*ch < 32 || *ch == 127) {
      Error(line, where + "control character U+" + Hex(*ch, 4) +
                      " (a tab, say) cannot be shown to the caller");
    } else if (*code < 32 || *code == 127) {
      // This is a picture such as U+263A, the smiling face, which code page 437 places at code 1.
      // The character itself is no control, so the branch before it lets it through.
      Error(line, where + "\"" + std::string(text.substr(start, at - start)) + "\" (U+" +
                      Hex(*ch, 4) + ") stands for control code 0x" + Hex(*code, 2) +
                      " of code page 437, which reaches the caller as a control, not a picture");
    } else {
      bytes += static_cast<char>(*code);
    }
  }
  return bytes;
}

void Parser::Line(int line_number, std::string_view line) {
  if (IsBlank(line)) {
    FinishBlock();
    return;
  }
  // Comments are set aside before conversion, so they may hold characters outside code page 437.
  // They neither open nor close a block.
  if (IsComment(line)) {
    // A topic comment inside a question does not touch that question, whose topic was taken when
    // its block opened; it waits for the next block.
    if (std::string topic = TopicOf(line); !topic.empty()) next_topic_ = std::move(topic);
    return;
  }
  if (!in_block_) {
    block_ = Block{};
    block_.first_line = line_number;
    block_.topic = std::move(next_topic_);
    // A moved-from string has no certain contents, so it is emptied by hand; otherwise a topic
    // could carry over to the next question.
    next_topic_.clear();
    in_block_ = true;
  }
  // The converted string is a temporary that lives until KeyLine returns, so KeyLine must copy
  // what it keeps from its view.
  KeyLine(line_number, Cp437Line(line_number, line));
}

void Parser::KeyLine(int line, std::string_view text) {
  // The first colon parts key from value, so "Q: Is it 3:1?" keeps its second colon in the text.
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    Error(line, "expected a \"Key: value\" line, found " + Quoted(Trim(text)));
    return;
  }
  if (HeaderLine(line, text.substr(0, colon), text.substr(colon + 1))) return;
  int key = KeyOf(text.substr(0, colon));
  if (key < 0) {
    Error(line, "unknown key " + Quoted(Trim(text.substr(0, colon))) +
                    " (the keys are Number, Q, A, B, C, D and Right)");
    return;
  }
  // Presence is judged by the line number, not by the value, because an empty "C:" is a proper
  // line in a true-or-false question. The first value stays when a key is repeated.
  if (block_.lines[key] != 0) {
    Error(line, std::string("second ") + kKeyNames[key] +
                    ": line in this question (first on line " + std::to_string(block_.lines[key]) +
                    "); questions are separated by blank lines");
    return;
  }
  // Noted before the value is checked, so a bad value is not reported as a missing key too.
  block_.lines[key] = line;
  block_.values[key] = Trim(text.substr(colon + 1));
  CheckValue(line, static_cast<Key>(key), block_.values[key]);
}

// The first block is the pack's header when its first line is a header key;
// a header key anywhere else is a mistake the sysop should hear of. True
// when the line was a header line (right or wrong).
bool Parser::HeaderLine(int line, std::string_view name, std::string_view value) {
  const int key = HeaderKeyOf(name);
  const bool first_line = block_.first_line == line;
  if (key >= 0 && first_line && !any_block_) {
    in_header_ = true;
    result_.header.line = line;
  }
  if (!in_header_) {
    if (key >= 0)
      Error(line, std::string(kHeaderKeyNames[key]) +
                      ": belongs in the pack's header, the first block of the file");
    // Outside the header a question key gives false and goes on to KeyLine; a misplaced header key
    // has been reported and gives true, so it is not called unknown as well.
    return key >= 0;
  }
  if (key < 0) {
    Error(line, "unknown header key " + Quoted(Trim(name)) +
                    " (the header's keys are Title, Author, Licence, Language and Category; a "
                    "blank line ends it)");
    // True although the key is wrong: inside the header even a question key such as "Q" ends here.
    return true;
  }
  std::string& field = *HeaderField(result_.header, key);
  if (!field.empty())
    Error(line, std::string("second ") + kHeaderKeyNames[key] + ": line in the header");
  field = Trim(value);
  return true;
}

void Parser::CheckValue(int line, Key key, const std::string& value) {
  // After conversion one byte is one character, so the size is the width the caller sees: "é"
  // counts as one.
  const int length = static_cast<int>(value.size());
  if (key == kNumber && !QuestionNumberValue(value)) {
    Error(line, "Number must be 1 to 999, not " + Quoted(value));
  } else if (key == kQuestion && value.empty()) {
    Error(line, "question text is empty");
  } else if (key == kQuestion && length > kMaxQuestionTextLength) {
    Error(line, "question is " + std::to_string(length) + " characters, at most " +
                    std::to_string(kMaxQuestionTextLength));
  } else if (key == kRight && !IsRightLetter(value)) {
    Error(line, "Right must be A, B, C or D, not " + Quoted(value));
  } else if (key >= kAnswerA && key <= kAnswerD && length > kAnswerWidth) {
    Error(line, AnswerName(key) + " is " + std::to_string(length) + " characters, at most " +
                    std::to_string(kAnswerWidth));
  }
}

// Hand-written sources leave the numbers out: each question takes the
// number after the one before it.
bool Parser::AssignNumber(int& number) {
  std::optional<int> given;
  // A Number that is not valid leaves this empty; CheckValue has reported it, and the question
  // takes the next number instead.
  if (block_.lines[kNumber] != 0) given = QuestionNumberValue(block_.values[kNumber]);
  // Questions with no number, 40 and no number become 1, 40 and 41.
  number = given.value_or(last_number_ + 1);
  last_number_ = number;
  if (number <= kMaxQuestionNumber) return true;
  Error(block_.first_line, "question number " + std::to_string(number) +
                               " has more than three digits (at most 999 questions)");
  return false;
}

void Parser::FinishBlock() {
  // Nothing is open after two blank lines in a row, or at the end of a text that closes with a
  // blank line.
  if (!in_block_) return;
  any_block_ = true;
  // Only the reading ends here; whether the header is complete is judged by the code that adds the
  // pack.
  if (in_header_) {
    in_header_ = false;
    in_block_ = false;
    return;
  }
  // Starts after kNumber, which may be left out.
  for (int k = kQuestion; k < kKeyCount; ++k)
    if (block_.lines[k] == 0)
      Error(block_.first_line, std::string("this question has no ") + kKeyNames[k] + ": line");
  int number = 0;
  // Runs for faulty blocks as well, so one bad question does not shift the numbers of those behind
  // it.
  bool numbered = AssignNumber(number);
  if (numbered && !block_.faulty) {
    SourceQuestion question;
    question.line = block_.first_line;
    question.topic = block_.topic;
    question.record.number = std::to_string(number);
    question.record.text = block_.values[kQuestion];
    for (int i = 0; i < 4; ++i) question.record.answers[i] = block_.values[kAnswerA + i];
    question.record.right = block_.values[kRight];
    result_.questions.push_back(std::move(question));
  }
  in_block_ = false;
}

void AppendKeyLine(std::string& out, Key key, std::string_view value) {
  std::string trimmed = Cp437AsUtf8(Trim(value), LowBytes::kControls);
  out += kKeyNames[key];
  // An empty value is written as a bare "C:", since the parser asks for the line itself; the
  // trimming takes off padding around the value.
  out += trimmed.empty() ? ":" : ": " + trimmed;
  out += '\n';
}

}  // namespace

QuestionSource ParseQuestionText(std::string_view text, std::string_view source_name) {
  Parser parser(source_name);
  int line_number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The mark is stripped only at the very start, where it would otherwise become part of the
    // first key.
    if (start == 0 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    parser.Line(++line_number, line);
    start = end + 1;
  }
  parser.EndOfText();
  return parser.Result();
}

std::string FormatQuestionText(const std::vector<QuestionRecord>& records) {
  std::string out;
  for (const auto& record : records) {
    // The blank line goes between questions, not before the first or after the last; without it
    // the parser would read them as one block with repeated keys.
    if (!out.empty()) out += '\n';
    AppendKeyLine(out, kNumber, record.number);
    AppendKeyLine(out, kQuestion, record.text);
    for (int i = 0; i < 4; ++i)
      AppendKeyLine(out, static_cast<Key>(kAnswerA + i), record.answers[i]);
    AppendKeyLine(out, kRight, record.right);
  }
  return out;
}

}  // namespace knowloft
