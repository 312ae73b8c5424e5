// The install journal: what is written is read back, and nothing but a whole journal is taken for one.
#include <gtest/gtest.h>

#include "app/Journal.h"
#include "platform/Files.h"
#include "support/TempDir.h"

namespace {

TJournal Sample(TJournalState State) {
  TJournal journal;
  journal.State = State;
  journal.NewFolders = {"docs", test::Native("docs/images deux")};
  journal.Files = {{"velanto.exe", true, 1234, 0xdeadbeef},
                   {test::Native("docs/images deux/a b\nc.txt"), false, 0, 0},
                   {"end", true, 7, 0x00000001}};
  return journal;
}

void ExpectSame(const TJournal& A, const TJournal& B) {
  EXPECT_EQ(A.State, B.State);
  EXPECT_EQ(A.NewFolders, B.NewFolders);
  ASSERT_EQ(A.Files.size(), B.Files.size());
  for (size_t i = 0; i < A.Files.size(); ++i) {
    EXPECT_EQ(A.Files[i].RelativePath, B.Files[i].RelativePath);
    EXPECT_EQ(A.Files[i].ReplacesOld, B.Files[i].ReplacesOld);
    EXPECT_EQ(A.Files[i].Size, B.Files[i].Size);
    EXPECT_EQ(A.Files[i].Crc, B.Files[i].Crc);
  }
}

TEST(InstallJournal, ReadsBackWhatWasWrittenInEitherState) {
  test::TempDir temp;
  const std::string path = temp.Path("maj.journal");
  for (TJournalState state : {TJournalState::Prepared, TJournalState::Committed, TJournalState::RollingBack}) {
    ASSERT_TRUE(WriteJournal(path, Sample(state)));
    const std::optional<TJournal> read = ReadJournal(path);
    ASSERT_TRUE(read.has_value());
    ExpectSame(*read, Sample(state));
    EXPECT_FALSE(FileExists(JournalScratchPath(path)));
  }
}

// The link checks walk a path by the platform's delimiter: one written with the other must not
// hide a folder from them.
TEST(InstallJournal, PathsComeBackInThePlatformsForm) {
  test::TempDir temp;
  const std::string path =
      temp.Write("maj.journal", "maj-journal 1\nstate prepared\nfile 0 1 00000000 10 linked/a.b\nend\n");
  const std::optional<TJournal> read = ReadJournal(path);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->Files.size(), 1u);
  EXPECT_EQ(read->Files[0].RelativePath, test::Native("linked/a.b"));
}

TEST(InstallJournal, NoFileIsNoJournal) {
  test::TempDir temp;
  EXPECT_FALSE(ReadJournal(temp.Path("maj.journal")).has_value());
}

// A torn or foreign file must never pass for a journal: every cut of a whole one, and strangers.
TEST(InstallJournal, AnythingButAWholeJournalIsUnreadable) {
  test::TempDir temp;
  const std::string path = temp.Path("maj.journal");
  ASSERT_TRUE(WriteJournal(path, Sample(TJournalState::Prepared)));
  const std::string whole = test::TempDir::Read(path);
  std::vector<std::string> spoiled;
  for (size_t length = 0; length < whole.size(); ++length) spoiled.push_back(whole.substr(0, length));
  spoiled.push_back(whole + "x");
  spoiled.push_back("maj-journal 1\nstate undone\nend\n");
  spoiled.push_back("maj-journal 1\nstate prepared\nfile 2 1 00000000 1 a\nend\n");
  spoiled.push_back("maj-journal 1\nstate prepared\nfile 1 -1 00000000 1 a\nend\n");
  spoiled.push_back("maj-journal 1\nstate prepared\nfile 1 1 0000000g 1 a\nend\n");
  spoiled.push_back("maj-journal 1\nstate prepared\nfile 1 1 00000000 99999999 a\nend\n");
  spoiled.push_back("maj-journal 1\nstate prepared\nfolder 3 ab\nend\n");
  spoiled.push_back(std::string("maj-journal 1\nstate prepared\n\0\xff\n", 33));
  // Recovery acts on what the journal names: a path leaving the installation must not pass.
  for (const std::string unsafe : {"../outside", "data/../../outside", "/etc/passwd", "a//b", "C:/x", ""}) {
    const std::string path = std::to_string(unsafe.size()) + " " + unsafe;
    spoiled.push_back("maj-journal 1\nstate prepared\nfile 0 1 00000000 " + path + "\nend\n");
    spoiled.push_back("maj-journal 1\nstate committed\nfolder " + path + "\nend\n");
  }
  for (const std::string& bytes : spoiled) {
    temp.Write("maj.journal", bytes);
    EXPECT_THROW(ReadJournal(path), EJournalUnreadable) << bytes.size() << " bytes: " << bytes;
  }
}

}  // namespace
