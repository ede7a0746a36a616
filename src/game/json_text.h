// JSON as the web page's file writes it and checks what it takes in.
#pragma once

#include <string>
#include <string_view>

namespace knowloft {

// `utf8` as a JSON string, quotes and controls escaped.
std::string JsonString(std::string_view utf8);

// True when `text` is one well-formed JSON object (RFC 8259), nested no
// deeper than 32, with only blanks around it; a file another program wrote
// is put into the door's own JSON only then, so a damaged one cannot make
// the door's file unreadable.
bool IsJsonObject(std::string_view text);

}  // namespace knowloft
