// The sysop's small setting files beside SYSOP.CFG (LIMITS.CFG, MONTH.CFG):
// lines of "Key = value", the key in any letter case, with blank lines and
// lines starting with '#' between them. A line the door does not understand
// is a run-time failure, like a broken SYSOP.CFG: a setting the sysop meant
// must not silently fall away.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace knowloft {

// Hands `take` the value of every line of `key` (upper case) in the file
// `name`, with its line number, in order; nothing without the file. Any
// other line throws, saying that `form` ("DailyQuestions = N") was
// expected. `take` checks the value and may refuse it with RefuseSetting.
void ForEachSetting(const char* name, std::string_view key, std::string_view form,
                    const std::function<void(size_t line, const std::string& value)>& take);

// The failure for line `line` of the setting file `name`: `problem` says
// what is wrong with it.
[[noreturn]] void RefuseSetting(const char* name, size_t line, const std::string& problem);

}  // namespace knowloft
