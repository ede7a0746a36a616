/*
 * Replaces UserName in the caller record by the alias or the real name when the setting asks for
 * it, then fills in an empty BBS name.
 */
#include "door/call_names.h"

#include <string>

#include "platform/failure.h"
#include "platform/text.h"

namespace knowloft {

namespace {

enum class NameChoice { kKindsOwn, kAlias, kRealName };

NameChoice ChosenName(const Door& door) {
  const std::string setting = ToLower(Trim(door.platform.env.GetOr("KNOWLOFT_NAME")));
  if (setting.empty()) return NameChoice::kKindsOwn;
  if (setting == "alias") return NameChoice::kAlias;
  if (setting == "real") return NameChoice::kRealName;
  throw StartRefusal{
      .message = "Configuration error!  KNOWLOFT_NAME must be alias or real.",
      .reason = "KNOWLOFT_NAME is \"" + setting + "\": it must be alias, real or unset",
      .file = {},
      .code = 0,
      .location = 0,
      .caller_reachable = true,
  };
}

void ChooseCallerName(Door& door) {
  CallerRecord& c = door.caller;
  // Read before the alias is looked at, so a wrong value refuses the start even for a caller
  // without an alias.
  const NameChoice choice = ChosenName(door);
  if (c.Alias.empty() || choice == NameChoice::kKindsOwn) return;
  // With RealName empty, a UserName unlike the alias counts as the real name: "Ann Lee" with alias
  // "Fox" stays "Ann Lee" under "real".
  const std::string real_name =
      c.RealName.empty() && c.UserName != c.Alias ? c.UserName : c.RealName;
  if (choice == NameChoice::kAlias) {
    c.UserName = c.Alias;
  } else if (!real_name.empty()) {
    c.UserName = real_name;
  }
}

}  // namespace

void SettleCallNames(Door& door) {
  ChooseCallerName(door);
  CallerRecord& c = door.caller;
  if (c.BbsName.empty()) c.BbsName = c.DropBbsName.empty() ? kUnnamedBbs : c.DropBbsName;
}

}  // namespace knowloft
