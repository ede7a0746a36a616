// JSON as the web page's file writes it and checks what it takes in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace knowloft {

// `utf8` as a JSON string, quotes and controls escaped.
std::string JsonString(std::string_view utf8);

// True when `text` is one well-formed JSON object (RFC 8259), nested no
// deeper than 32, with only blanks around it; a file another program wrote
// is put into the door's own JSON only then, so a damaged one cannot make
// the door's file unreadable.
bool IsJsonObject(std::string_view text);

// A JSON value read whole; strings as UTF-8, escapes undone.
struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool flag = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;                            // of an array
  std::vector<std::pair<std::string, JsonValue>> members;  // of an object, in order
  // The first member of that name; null for none or for no object.
  const JsonValue* Member(std::string_view name) const;
  // That member when it is a string.
  std::optional<std::string> Text(std::string_view name) const;
};

// The object of `text` when IsJsonObject(text).
std::optional<JsonValue> ParseJsonObject(std::string_view text);

}  // namespace knowloft
