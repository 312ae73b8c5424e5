// Names the file system reads as the parent folder, another place or a full path.
#include <gtest/gtest.h>

#include "platform/FileNameRules.h"

namespace {

// One name and the three answers the rules must give for it.
struct NameRuleCase {
  const char* Name;
  bool Parent;
  bool Elsewhere;
  bool Full;
  // Prints the name in quotes so gtest shows which name failed.
  friend void PrintTo(const NameRuleCase& C, std::ostream* Out) { *Out << '"' << C.Name << '"'; }
};

class PlatformFileNameRules : public testing::TestWithParam<NameRuleCase> {};

// Each name is checked against all three rules.
TEST_P(PlatformFileNameRules, ReadTheNameAsTheFileSystemDoes) {
  const NameRuleCase& Case = GetParam();
  EXPECT_EQ(IsParentFolderComponent(Case.Name), Case.Parent);
  EXPECT_EQ(ColonReachesElsewhere(Case.Name), Case.Elsewhere);
  EXPECT_EQ(IsFullPath(Case.Name), Case.Full);
}

#ifdef _WIN32
// On Windows, dots followed by spaces still read as the parent folder: "..", ".. " and "... " all
// do. A colon anywhere reaches elsewhere and makes a full path. A doubled backslash makes a full
// path, but a single one does not.
INSTANTIATE_TEST_SUITE_P(
    Windows, PlatformFileNameRules,
    testing::Values(NameRuleCase{"..", true, false, false}, NameRuleCase{".. ", true, false, false},
                    NameRuleCase{"... ", true, false, false}, NameRuleCase{". .", false, false, false},
                    NameRuleCase{".", false, false, false}, NameRuleCase{"a..", false, false, false},
                    NameRuleCase{"a:b", false, true, true}, NameRuleCase{"C:\\x", false, true, true},
                    NameRuleCase{"a\\\\b", false, false, true}, NameRuleCase{"a\\b", false, false, false}));
#else
// On POSIX, only an exact ".." is the parent folder and a colon is an ordinary character. A
// leading or doubled slash makes a full path.
INSTANTIATE_TEST_SUITE_P(
    Posix, PlatformFileNameRules,
    testing::Values(NameRuleCase{"..", true, false, false}, NameRuleCase{". .", false, false, false},
                    NameRuleCase{"...", false, false, false}, NameRuleCase{"a:b", false, false, false},
                    NameRuleCase{"/a", false, false, true}, NameRuleCase{"a//b", false, false, true},
                    NameRuleCase{"a/b", false, false, false}));
#endif

}  // namespace
