/*
 * Converts between the fixed-width bytes of a question and its struct; both directions must keep
 * the same field order and widths.
 */
#include "game/question_record.h"

namespace knowloft {

namespace {

std::string Field(std::string_view bytes, size_t offset, size_t width) {
  // The offset test comes first because substr throws when the offset lies beyond the end of a
  // short record.
  std::string out = offset < bytes.size() ? std::string(bytes.substr(offset, width)) : "";
  out.resize(width, ' ');
  return out;
}

void Put(std::string& out, const std::string& text, size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  out += field;
}

}  // namespace

QuestionRecord ParseQuestionRecord(std::string_view bytes) {
  QuestionRecord r;
  r.number = Field(bytes, 0, kQuestionNumberWidth);
  r.text = Field(bytes, 3, kQuestionTextWidth);
  // Answers begin at 3 + 80 = 83; the fourth starts at 158 and ends just before the letter at 183.
  for (int i = 0; i < 4; ++i) r.answers[i] = Field(bytes, 83 + 25 * i, kAnswerWidth);
  r.right = Field(bytes, 183, 1);
  return r;
}

std::string FormatQuestionRecord(const QuestionRecord& record) {
  std::string out;
  Put(out, record.number, kQuestionNumberWidth);
  Put(out, record.text, kQuestionTextWidth);
  for (const auto& answer : record.answers) Put(out, answer, kAnswerWidth);
  Put(out, record.right, 1);
  return out;
}

// An empty number counts as blank too.
bool IsEndMarker(const QuestionRecord& record) {
  return record.number.find_first_not_of(' ') == std::string::npos;
}

}  // namespace knowloft
