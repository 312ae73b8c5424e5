// Which items of an archive xanarc's workers must write one after the other.
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "tools/xanarc/SerialGroups.h"

namespace {

// Names are UTF-8 and go through Utf8ToAnsi before grouping. Groups holds the expected group
// number of each item, numbered by first appearance, e.g. a.bin, b.bin, A.BIN give 0, 1, 0.
struct GroupCase {
  std::vector<const char*> Names;  // UTF-8; a trailing "/" marks a folder
  std::vector<int32_t> Groups;
  // Lets gtest print a failing case as its names rather than as raw bytes.
  friend void PrintTo(const GroupCase& C, std::ostream* Out) {
    for (const char* name : C.Names) *Out << '"' << name << "\" ";
  }
};

class SerialGroupsOf : public testing::TestWithParam<GroupCase> {};

TEST_P(SerialGroupsOf, JoinItemsThatTheFileSystemTakesForOnePath) {
  std::vector<TStoredItem> items;
  // A name ending in "/" is a folder.
  for (const std::string name : GetParam().Names) items.push_back({Utf8ToAnsi(name), name.back() == '/'});
  EXPECT_EQ(SerialGroups(items), GetParam().Groups);
}

// The cases expect these items to share a group: names that differ only in case, including É/é and
// Ÿ/ÿ; a file on a folder's path; and names that differ only in trailing dots, spaces or a "./"
// prefix. Items that merely lie in one folder, or differ in a letter such as ä and a, get groups
// of their own.
INSTANTIATE_TEST_SUITE_P(Names, SerialGroupsOf,
                         testing::Values(GroupCase{{"a.bin", "b.bin", "A.BIN"}, {0, 1, 0}},
                                         GroupCase{{"\xC3\x89"
                                                    "a.bin",
                                                    "\xC3\xA9"
                                                    "a.bin"},
                                                   {0, 0}},                                            // É, é
                                         GroupCase{{"x", "\xC5\xB8.txt", "\xC3\xBF.txt"}, {0, 1, 1}},  // Ÿ, ÿ
                                         GroupCase{{"\xC3\xA4.txt", "a.txt"}, {0, 1}},                 // ä, a
                                         GroupCase{{"d/x", "D"}, {0, 0}},  // file on a folder's path
                                         GroupCase{{"d/", "D/x", "d\\y", "d/z"}, {0, 1, 2, 3}},  // a shared folder
                                         GroupCase{{"e/\xC3\x89t\xC3\xA9", "E/\xC3\xA9T\xC3\x89/f"}, {0, 0}},
                                         GroupCase{{"a.txt.", "a.txt", "a.txt .", "./a.txt"}, {0, 0, 0, 0}}));

}  // namespace
