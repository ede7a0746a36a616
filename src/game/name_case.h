// How a caller's name is written when it enters the top-ten list: each run
// of letters capitalised, and a trailing roman numeral (II, III, IV) of a
// name with at least three words in capitals.
#pragma once

#include <string>

namespace knowloft {

// Capitalises `name` in place: "o'brien-SMITH" becomes "O'Brien-Smith",
// "john smith iii" becomes "John Smith III". Only ASCII letters change.
void NameCase(std::string& name);

}  // namespace knowloft
