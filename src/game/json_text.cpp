#include "game/json_text.h"

#include <cstdint>
#include <cstdio>

#include "platform/utf8_text.h"

namespace knowloft {

namespace {

constexpr int kDeepest = 32;

class JsonChecker {
 public:
  explicit JsonChecker(std::string_view text) : text_(text) {}

  bool WholeObject() {
    SkipBlanks();
    if (!Peek('{') || !Value(0)) return false;
    SkipBlanks();
    return at_ == text_.size();
  }

 private:
  bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }
  void SkipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  bool Digits() {
    const size_t start = at_;
    while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
    return at_ > start;
  }
  bool Number() {
    Take('-');
    if (Take('0')) {
      if (at_ < text_.size() && IsDigit(text_[at_])) return false;
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return true;
  }
  static bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  bool String() {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return true;
      }
      if (static_cast<uint8_t>(c) < 0x20) return false;
      if (c == '\\') {
        ++at_;
        if (at_ >= text_.size()) return false;
        const char escaped = text_[at_++];
        if (escaped == 'u') {
          for (int i = 0; i < 4; ++i)
            if (at_ >= text_.size() || !IsHex(text_[at_++])) return false;
        } else if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos) {
          return false;
        }
        continue;
      }
      if (static_cast<uint8_t>(c) < 0x80) {
        ++at_;
        continue;
      }
      if (!NextUtf8Char(text_, at_)) return false;
    }
    return false;
  }
  bool Members(int depth) {
    SkipBlanks();
    if (Take('}')) return true;
    do {
      SkipBlanks();
      if (!String()) return false;
      SkipBlanks();
      if (!Take(':') || !Value(depth)) return false;
      SkipBlanks();
    } while (Take(','));
    return Take('}');
  }
  bool Elements(int depth) {
    SkipBlanks();
    if (Take(']')) return true;
    do {
      if (!Value(depth)) return false;
      SkipBlanks();
    } while (Take(','));
    return Take(']');
  }
  bool Value(int depth) {
    SkipBlanks();
    if (at_ >= text_.size() || depth >= kDeepest) return false;
    switch (text_[at_]) {
      case '{':
        ++at_;
        return Members(depth + 1);
      case '[':
        ++at_;
        return Elements(depth + 1);
      case '"':
        return String();
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const uint8_t byte = static_cast<uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool IsJsonObject(std::string_view text) { return JsonChecker(text).WholeObject(); }

}  // namespace knowloft
