#include "game/name_case.h"

#include <gtest/gtest.h>

namespace knowloft {
namespace {

struct NameCaseCase {
  const char* given;
  const char* expected;
};

TEST(NameCaseTest, CapitalisesEachRunOfLettersAndTrailingNumeralsOfLongNames) {
  const NameCaseCase cases[] = {
      {"o'brien-SMITH", "O'Brien-Smith"},
      {"2nd", "2Nd"},  // a digit ends a word too
      {"john smith iii", "John Smith III"},
      {"JOHN SMITH II", "John Smith II"},
      {"john smith iv", "John Smith IV"},
      {"smith iii", "Smith Iii"},  // one blank: no numeral
      {"john smith viii", "John Smith Viii"},
      {"mary-jo st.clair", "Mary-Jo St.Clair"},
      {"j\x82r\x94me doe", "J\x82R\x94Me Doe"},  // PC accented letters end words
      {"", ""},
      {"   ", "   "},
  };
  for (const NameCaseCase& c : cases) {
    std::string name = c.given;
    NameCase(name);
    EXPECT_EQ(name, c.expected) << "for \"" << c.given << "\"";
  }
}

}  // namespace
}  // namespace knowloft
