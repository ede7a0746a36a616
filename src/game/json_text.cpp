/*
 * Checks JSON text by recursive descent and, when asked, builds a JsonValue tree in the same pass;
 * it also writes strings as JSON. IsJsonObject and ParseJsonObject run the same JsonChecker, the
 * first with a null `out`, so both accept exactly the same texts. One position, at_, moves forward
 * through the text as Value picks the reader for what it finds there, and Members and Elements
 * call Value again for what they hold. A false return ends the whole check, so a half-read
 * position or a half-filled value is not used further.
 */
#include "game/json_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/utf8_text.h"

namespace knowloft {

namespace {

// Bounds the recursion of Value, so deeply nested input cannot exhaust the stack.
constexpr int kDeepest = 32;

// Checks the text and, when given a value to fill, reads it too; checking
// alone builds nothing, as the closing checks a large LEAGUE.JSON.
class JsonChecker {
 public:
  explicit JsonChecker(std::string_view text) : text_(text) {}

  // The first character must be a brace, since Value alone would also accept an array or a bare
  // number. Anything but blanks after the object makes the text fail.
  bool WholeObject(JsonValue* out = nullptr) {
    SkipBlanks();
    if (!Peek('{') || !Value(0, out)) return false;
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
  // substr cuts at the end of the text, so a word broken off there compares unequal instead of
  // reading past it.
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
  bool Number(JsonValue* out) {
    const size_t start = at_;
    if (!NumberText()) return false;
    if (out != nullptr) {
      out->kind = JsonValue::Kind::kNumber;
      // Copied into a std::string because strtod needs a closing zero byte, which a string_view
      // does not promise.
      out->number = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
    }
    return true;
  }
  // Follows JSON's stricter form: "-0.5" and "1e+3" pass, while "01", ".5", "1." and "+1" fail.
  bool NumberText() {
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
  // Expects digits already checked with IsHex; "00e9" gives 233.
  static uint32_t HexValue(std::string_view digits) {
    uint32_t value = 0;
    for (char c : digits)
      value = value * 16 + static_cast<uint32_t>(IsDigit(c)               ? c - '0'
                                                 : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                                          : c - 'A' + 10);
    return value;
  }
  static char Unescaped(char escaped) {
    switch (escaped) {
      case 'b':
        return '\b';
      case 'f':
        return '\f';
      case 'n':
        return '\n';
      case 'r':
        return '\r';
      case 't':
        return '\t';
      // The quote, the backslash and the slash stand for themselves; String has already refused
      // every other letter.
      default:
        return escaped;
    }
  }
  // A lone surrogate half stands as U+FFFD.
  void AppendEscapedChar(std::string& out, uint32_t unit) {
    // `unit` is the escape just read and at_ stands behind it. A high half followed by an escaped
    // low half makes one character: d83d and de00 give 0x10000 + (0x3d << 10) + 0x200 = 0x1f600.
    if (unit >= 0xd800 && unit < 0xdc00 && text_.substr(at_, 2) == "\\u" &&
        at_ + 6 <= text_.size()) {
      const std::string_view low_digits = text_.substr(at_ + 2, 4);
      bool hex = true;
      for (char c : low_digits) hex = hex && IsHex(c);
      const uint32_t low = hex ? HexValue(low_digits) : 0;
      if (low >= 0xdc00 && low < 0xe000) {
        at_ += 6;
        out += Utf8Of(0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
        return;
      }
    }
    // at_ has not moved here, so an escape that was no low half is read by String as a character
    // of its own.
    out += Utf8Of(unit >= 0xd800 && unit < 0xe000 ? 0xfffd : unit);
  }
  bool String(std::string* out) {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"') {
        ++at_;
        return true;
      }
      // JSON allows control characters in a string only as escapes.
      if (static_cast<uint8_t>(c) < 0x20) return false;
      if (c == '\\') {
        ++at_;
        if (at_ >= text_.size()) return false;
        const char escaped = text_[at_++];
        if (escaped == 'u') {
          const size_t digits = at_;
          for (int i = 0; i < 4; ++i)
            if (at_ >= text_.size() || !IsHex(text_[at_++])) return false;
          // The four digits must be passed before this call, which looks at the text behind them
          // for the second half of a pair.
          if (out != nullptr) AppendEscapedChar(*out, HexValue(text_.substr(digits, 4)));
        } else if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos) {
          return false;
        } else if (out != nullptr) {
          *out += Unescaped(escaped);
        }
        continue;
      }
      // Plain characters are copied byte for byte, but a malformed UTF-8 sequence fails the whole
      // text.
      const size_t start = at_;
      if (static_cast<uint8_t>(c) < 0x80)
        ++at_;
      else if (!NextUtf8Char(text_, at_))
        return false;
      if (out != nullptr) out->append(text_.substr(start, at_ - start));
    }
    return false;
  }
  bool Members(int depth, JsonValue* out) {
    if (out != nullptr) out->kind = JsonValue::Kind::kObject;
    SkipBlanks();
    if (Take('}')) return true;
    do {
      SkipBlanks();
      std::string name;
      if (!String(out != nullptr ? &name : nullptr)) return false;
      SkipBlanks();
      JsonValue* member = nullptr;
      // The pointer stays good while the value is read, because nested values grow their own
      // vectors and not this one. Repeated names are all kept.
      if (out != nullptr) member = &out->members.emplace_back(std::move(name), JsonValue{}).second;
      if (!Take(':') || !Value(depth, member)) return false;
      SkipBlanks();
    } while (Take(','));
    return Take('}');
  }
  bool Elements(int depth, JsonValue* out) {
    if (out != nullptr) out->kind = JsonValue::Kind::kArray;
    SkipBlanks();
    if (Take(']')) return true;
    do {
      // A comma must be followed by another value: in "[1,]" Value meets the bracket and fails.
      if (!Value(depth, out != nullptr ? &out->items.emplace_back() : nullptr)) return false;
      SkipBlanks();
    } while (Take(','));
    return Take(']');
  }
  bool Literal(std::string_view word, JsonValue::Kind kind, JsonValue* out) {
    if (!Word(word)) return false;
    if (out != nullptr) {
      out->kind = kind;
      out->flag = word == "true";
    }
    return true;
  }
  bool Value(int depth, JsonValue* out) {
    SkipBlanks();
    // The outermost object is at depth 0 and what it holds at depth 1; a value at depth 32 is
    // refused.
    if (at_ >= text_.size() || depth >= kDeepest) return false;
    switch (text_[at_]) {
      case '{':
        ++at_;
        return Members(depth + 1, out);
      case '[':
        ++at_;
        return Elements(depth + 1, out);
      case '"':
        if (out != nullptr) out->kind = JsonValue::Kind::kString;
        return String(out != nullptr ? &out->text : nullptr);
      case 't':
        return Literal("true", JsonValue::Kind::kBool, out);
      case 'f':
        return Literal("false", JsonValue::Kind::kBool, out);
      case 'n':
        return Literal("null", JsonValue::Kind::kNull, out);
      default:
        // Any other character ends up here and fails unless it starts a number.
        return Number(out);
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

std::optional<JsonValue> ParseJsonObject(std::string_view text) {
  JsonValue value;
  if (!JsonChecker(text).WholeObject(&value)) return std::nullopt;
  return value;
}

const JsonValue* JsonValue::Member(std::string_view name) const {
  // Returning null for other kinds lets callers look a name up without asking first what they
  // hold.
  if (kind != Kind::kObject) return nullptr;
  for (const auto& [key, value] : members)
    if (key == name) return &value;
  return nullptr;
}

std::optional<std::string> JsonValue::Text(std::string_view name) const {
  const JsonValue* value = Member(name);
  if (value == nullptr || value->kind != Kind::kString) return std::nullopt;
  return value->text;
}

}  // namespace knowloft
