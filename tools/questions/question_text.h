// The text form of a question file, the one sysops and content writers
// edit, in UTF-8: blocks of "Key: value" lines (Number, Q, A, B, C, D, Right)
// divided by blank lines, '#' comment lines; a "# topic: <word>" comment
// names the topic of the question that follows it. A question pack begins
// with a header block (PackHeader). Parsing reports every fault it finds,
// each with its line; writing gives text that parses back to the records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/question_record.h"
#include "question_check.h"

namespace knowloft {

inline constexpr int kMaxQuestionNumber = 999;

struct SourceQuestion {
  QuestionRecord record;
  int line = 0;       // first line of the question's block, from 1
  std::string topic;  // from a "# topic: <word>" line before the block; empty when none
};

// A question pack's header: the first block of a source, before any
// question, of "Title:", "Author:", "Licence:", "Language:" and "Category:"
// lines. It describes the pack and never reaches the records.
struct PackHeader {
  int line = 0;  // its first line; 0 when the source has no header
  std::string title, author, licence, language, category;
};

struct QuestionSource {
  PackHeader header;
  std::vector<SourceQuestion> questions;
  // "<source_name> line <n>: <problem>", in line order; empty when the
  // text is good.
  std::vector<std::string> errors;
};

// Questions without a Number line are numbered on from the question
// before them (the first from 1). `source_name` only labels the errors.
QuestionSource ParseQuestionText(std::string_view text, std::string_view source_name);

// One block per record, each with its Number line, values trimmed of
// blanks; lines end with LF.
std::string FormatQuestionText(const std::vector<QuestionRecord>& records);

}  // namespace knowloft
