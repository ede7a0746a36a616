/*
 * Walks a small setting file line by line and hands each value to the caller's function, or stops
 * at the first bad line with a failure that names the file and the line.
 */
#include "game/setting_file.h"

#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

void RefuseSetting(const char* name, size_t line, const std::string& problem) {
  ThrowFailure(kIllegalFunctionCall, 0,
               std::string(name) + " line " + std::to_string(line) + ": " + problem);
}

void ForEachSetting(const char* name, std::string_view key, std::string_view form,
                    const std::function<void(size_t line, const std::string& value)>& take) {
  if (!FileExists(name)) return;
  const std::vector<std::string> lines = ReadTextLines(name);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    // Splitting at the first '=' leaves any later one in the value.
    const size_t equals = line.find('=');
    if (equals == std::string::npos || ToUpper(Trim(line.substr(0, equals))) != key)
      RefuseSetting(name, i + 1, "expected \"" + std::string(form) + "\", found \"" + line + "\"");
    // Line numbers count from 1 and include the blank and '#' lines that were skipped.
    take(i + 1, Trim(line.substr(equals + 1)));
  }
}

}  // namespace knowloft
