// One item extracted on its own, as threads do: its events, its outcome, and instances opened
// beside one another over a shared directory.
#include <thread>
#include <vector>

#include "archive/XAExcept.h"
#include "support/ExtractFixture.h"

namespace {

using test::ExtractFixture;
using TKind = TXAStatus::TCode;

// The fixture adds an archive whose second item has a CRC field its data does not match, so
// ExtractOneItem(1) fails while item 0 is intact.
class ExtractOneItem : public ExtractFixture {
protected:
  void OpenWithDamagedSecond() {
    test::ZipBuilder zip;
    zip.Add("a.txt", "alpha");
    zip.Add("b.txt", "bravo").CrcField = 0x12345678;
    Open(zip);
  }
};

TEST_F(ExtractOneItem, GivesTheItemTheEventsAndFileOfARunOverItAlone) {
  test::ZipBuilder zip;
  zip.Add("d/a.txt", "alpha");
  zip.Add("b.txt", "bravo");
  Open(zip);
  RecordEvents();
  // Extracting index 1 alone gives the same per-item events as a whole run, including overall
  // process at 0.0, but no overall start or end. Other items are left untouched.
  const TXAStatus outcome = Archiver.ExtractOneItem(1);
  EXPECT_TRUE(outcome.Is(TKind::Done));
  const std::vector<std::string> expected = {"confirm b.txt",          "file b.txt start 0.0", "extract b.txt",
                                             "file b.txt process 0.0", "overall process 0.0",  "file b.txt end 100.0"};
  EXPECT_EQ(Events, expected);
  EXPECT_EQ(Read(Out("b.txt")), "bravo");
  EXPECT_FALSE(FileExists(Out("d/a.txt")));
}

TEST_F(ExtractOneItem, FailureCarriesTheErrorTheFailureEventWasShown) {
  OpenWithDamagedSecond();
  RecordFailures(fxaIgnore);
  const TXAStatus outcome = Archiver.ExtractOneItem(1);
  EXPECT_TRUE(outcome.Is(TKind::DamagedData));
  EXPECT_EQ(outcome.NativeError(), 8);
  ASSERT_EQ(Messages.size(), 1u);
  // An EXAException built from the returned status and the archiver gives exactly the message the
  // failure handler saw, so the status carries all that message needs.
  EXPECT_EQ(EXAException(outcome, &Archiver).Message, Messages[0]);
  EXPECT_EQ(Events, std::vector<std::string>{"failure b.txt 8"});
  EXPECT_FALSE(FileExists(Out("b.txt")));
}

TEST_F(ExtractOneItem, RefusalBySystemCarriesItsReason) {
  test::ZipBuilder zip;
  // A single 300-byte name is refused by the file system when the file is created, so the outcome
  // carries the system's reason text.
  zip.Add(std::string(300, 'n'), "too long a name for any file system");
  Open(zip);
  RecordFailures(fxaIgnore);
  const TXAStatus outcome = Archiver.ExtractOneItem(0);
  EXPECT_TRUE(outcome.Is(TKind::SystemFailure));
  EXPECT_FALSE(outcome.Reason().empty());
}

// Selects the setup the outcome test applies before extracting; each value maps to one expected
// TKind in the instantiation below.
enum class TArrangement {
  Nothing,
  ExistingFileKept,
  ConfirmSaysNo,
  IgnoreFailure,
  AbortOnFailure,
  CancelWhileDecoding
};

struct OutcomeCase {
  const char* Name;
  TArrangement Arrange;
  int32_t Index;
  TKind Expected;
};

class ExtractOneItemOutcome : public ExtractOneItem, public ::testing::WithParamInterface<OutcomeCase> {};

// Each way an item can end, told apart by the outcome alone.
TEST_P(ExtractOneItemOutcome, SaysHowTheItemEnded) {
  test::ZipBuilder zip;
  zip.Add("a.txt", "alpha");
  zip.Add("b.txt", "bravo").CrcField = 0x12345678;
  // c.txt is flagged as encrypted, with a 12-byte header before its data. The password handler
  // skips every prompt, so index 2 ends Skipped.
  test::ZipEntry& locked = zip.Add("c.txt", "", 0);
  locked.Flags = 1;
  locked.UsePacked = true;
  locked.Packed = std::string(12, '\x5A') + "charlie";
  Open(zip);
  RecordEvents();
  Archiver.OnPassword = [](TObject*, const std::string&, std::string&, bool& Skip) { Skip = true; };
  switch (GetParam().Arrange) {
    case TArrangement::Nothing:
      break;
    case TArrangement::ExistingFileKept:
      Existing("a.txt", "old");
      Archiver.Options.OverwriteMode = omNever;
      break;
    case TArrangement::ConfirmSaysNo:
      Refused = "a.txt";
      break;
    case TArrangement::IgnoreFailure:
      RecordFailures(fxaIgnore);
      break;
    case TArrangement::AbortOnFailure:
      RecordFailures(fxaAbort);
      break;
    case TArrangement::CancelWhileDecoding:
      CancelFileAt = ppProcess;
      break;
  }
  // Options and handlers set in the switch act on this single call as they would in a full run.
  // For example, omNever keeps the old a.txt and gives KeptExisting rather than Done.
  EXPECT_EQ(Archiver.ExtractOneItem(GetParam().Index).Code(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnd, ExtractOneItemOutcome,
    ::testing::Values(OutcomeCase{"Written", TArrangement::Nothing, 0, TKind::Done},
                      OutcomeCase{"ExistingFileKept", TArrangement::ExistingFileKept, 0, TKind::KeptExisting},
                      OutcomeCase{"ConfirmSaysNo", TArrangement::ConfirmSaysNo, 0, TKind::PassedOver},
                      OutcomeCase{"DamagedAndIgnored", TArrangement::IgnoreFailure, 1, TKind::DamagedData},
                      OutcomeCase{"DamagedAndAborted", TArrangement::AbortOnFailure, 1, TKind::Aborted},
                      OutcomeCase{"CancelledWhileDecoding", TArrangement::CancelWhileDecoding, 0, TKind::Cancelled},
                      OutcomeCase{"PasswordQuestionSkips", TArrangement::Nothing, 2, TKind::Skipped}),
    [](const ::testing::TestParamInfo<OutcomeCase>& Info) { return std::string(Info.param.Name); });

TEST_F(ExtractOneItem, ClosedArchiveOrIndexOutsideIsRefusedBeforeAnyEvent) {
  RecordEvents();
  // The first call has no archive open; then indices 2 and -1 fall outside the two items. All
  // three throw before any event is recorded.
  EXPECT_THROW(Archiver.ExtractOneItem(0), EXAException);
  OpenWithDamagedSecond();
  EXPECT_THROW(Archiver.ExtractOneItem(2), EXAException);
  EXPECT_THROW(Archiver.ExtractOneItem(-1), EXAException);
  EXPECT_TRUE(Events.empty());
}

// Instances opened beside the first read its directory: nothing is copied, and each extracts
// its own items on its own thread.
TEST_F(ExtractOneItem, InstancesBesideOneAnotherShareTheDirectoryAndExtractSideBySide) {
  test::ZipBuilder zip;
  for (int i = 0; i < 200; ++i) zip.Add("d" + std::to_string(i % 7) + "/f" + std::to_string(i), std::string(i, 'x'));
  Open(zip);
  // beside gets its own BaseDir. OpenBeside makes it use Archiver's directory object, so the two
  // pointers compare equal.
  TXanarc beside;
  beside.BaseDir = Base;
  beside.OpenBeside(Archiver);
  EXPECT_EQ(beside.Directory(), Archiver.Directory());
  // Starts as PassedOver so that an index no thread filled would fail the comparison. The threads
  // fill disjoint even and odd slots, so the vector needs no lock.
  std::vector<TKind> kinds(200, TKind::PassedOver);
  {
    // The jthread joins when the block ends, before kinds is checked.
    std::jthread other([&] {
      for (int i = 1; i < 200; i += 2) kinds[size_t(i)] = beside.ExtractOneItem(i).Code();
    });
    for (int i = 0; i < 200; i += 2) kinds[size_t(i)] = Archiver.ExtractOneItem(i).Code();
  }
  EXPECT_EQ(kinds, std::vector<TKind>(200, TKind::Done));
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(Read(Out("d" + std::to_string(i % 7) + "/f" + std::to_string(i))), std::string(i, 'x'));
  // Closing the first leaves the directory to the one still reading it.
  Archiver.CloseArchive();
  // beside still holds the directory after the first instance closes, with all 200 items.
  ASSERT_NE(beside.Directory(), nullptr);
  EXPECT_EQ(beside.Directory()->Items.Count(), 200);
}

TEST_F(ExtractOneItem, OnlyAnOpenArchiveCanBeOpenedBeside) {
  TXanarc beside;
  // Opening beside an archive that is not open throws and leaves the new instance closed.
  EXPECT_THROW(beside.OpenBeside(Archiver), EXAException);
  EXPECT_FALSE(beside.IsOpen());
}

}  // namespace
