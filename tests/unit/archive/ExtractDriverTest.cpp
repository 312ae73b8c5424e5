// The extraction run: order and arguments of its events, cancels, refusals and failures.
#include <optional>
#include <stdexcept>
#include <thread>

#include "archive/XAExcept.h"
#include "support/ExtractFixture.h"

namespace {

using test::ExtractFixture;

// Fixture for whole-run tests. It adds one helper so that tests needing two plain items share a
// single archive layout.
class ExtractDriver : public ExtractFixture {
protected:
  // Builds an archive of a.txt then b.txt. Several tests rely on a.txt being processed first, for
  // example when blocking or refusing it.
  void OpenTwoItems() {
    test::ZipBuilder zip;
    zip.Add("a.txt", "alpha");
    zip.Add("b.txt", "bravo");
    Open(zip);
  }
};

TEST_F(ExtractDriver, EventsFireInOrderWithTheirArguments) {
  test::ZipBuilder zip;
  zip.Add("d/a.txt", "alpha");
  zip.Add("b.txt", "bravo", 0);
  Open(zip);
  RecordEvents();
  Extract();
  // For each item the order is: confirm, file start, the extract handler, file process, overall
  // process, then file end. The overall percentage is taken before the item counts as done, so
  // with two items the first reports 0.0 and the second 50.0. Only the overall end reports 100.0.
  // The folder item's name is compared through N, in the form the events carry it.
  const std::vector<std::string> expected = {"overall start 0.0",
                                             "confirm " + N("d/a.txt"),
                                             "file " + N("d/a.txt") + " start 0.0",
                                             "extract " + N("d/a.txt"),
                                             "file " + N("d/a.txt") + " process 0.0",
                                             "overall process 0.0",
                                             "file " + N("d/a.txt") + " end 100.0",
                                             "confirm b.txt",
                                             "file b.txt start 0.0",
                                             "extract b.txt",
                                             "file b.txt process 0.0",
                                             "overall process 50.0",
                                             "file b.txt end 100.0",
                                             "overall end 100.0"};
  EXPECT_EQ(Events, expected);
  EXPECT_EQ(Read(Out("d/a.txt")), "alpha");
  EXPECT_EQ(Read(Out("b.txt")), "bravo");
  // DoneFileCount counts written items. The refusal test below shows it dropping to 1 when an item
  // is passed over.
  EXPECT_EQ(Archiver.DoneFileCount(), 2);
  EXPECT_EQ(Archiver.SelectedFileCount(), 2);
}

TEST_F(ExtractDriver, ZeroSelectedItemsFireOnlyTheOverallEvents) {
  OpenTwoItems();
  RecordEvents();
  // A mask matching no item still produces the overall start and end events, with no file events
  // between them, and writes nothing.
  Extract("nothing*");
  EXPECT_EQ(Events, (std::vector<std::string>{"overall start 0.0", "overall end 100.0"}));
  EXPECT_FALSE(FileExists(Out("a.txt")));
}

TEST_F(ExtractDriver, RefusedItemIsPassedOverWithoutFileEvents) {
  OpenTwoItems();
  RecordEvents();
  // Refused makes the fixture's confirm handler answer no for that name. a.txt still gets its
  // confirm event but no file start or end. b.txt's overall process step reports 0.0 because no
  // item before it was done.
  Refused = "a.txt";
  Extract();
  const std::vector<std::string> expected = {"overall start 0.0",    "confirm a.txt",        "confirm b.txt",
                                             "file b.txt start 0.0", "extract b.txt",        "file b.txt process 0.0",
                                             "overall process 0.0",  "file b.txt end 100.0", "overall end 100.0"};
  EXPECT_EQ(Events, expected);
  EXPECT_FALSE(FileExists(Out("a.txt")));
  EXPECT_TRUE(FileExists(Out("b.txt")));
  EXPECT_EQ(Archiver.DoneFileCount(), 1);
}

TEST_F(ExtractDriver, CancelWhileDecodingRemovesThePartialFileAndEndsTheRun) {
  OpenTwoItems();
  RecordEvents();
  // Cancelling in the file's process phase stops the whole run, not just this item. The file end
  // event still fires at 100.0, no overall process event follows, b.txt is never confirmed, and
  // Extract returns without throwing.
  CancelFileAt = ppProcess;
  EXPECT_NO_THROW(Extract());
  const std::vector<std::string> expected = {"overall start 0.0", "confirm a.txt",          "file a.txt start 0.0",
                                             "extract a.txt",     "file a.txt process 0.0", "file a.txt end 100.0",
                                             "overall end 100.0"};
  EXPECT_EQ(Events, expected);
  // The partly written a.txt and any temporary file beside it must be gone after the cancel.
  EXPECT_TRUE(std::filesystem::is_empty(Base)) << "partial output or temporary file left";
  EXPECT_TRUE(Archiver.CancelRequested());
  // A cancelled item is not counted as done.
  EXPECT_EQ(Archiver.DoneFileCount(), 0);
}

TEST_F(ExtractDriver, CancelAtTheOverallStartTouchesNothing) {
  OpenTwoItems();
  RecordEvents();
  // Cancelling at the overall start ends the run before any item is confirmed. Not even Base is
  // created.
  CancelOverallAt = ppStart;
  Extract();
  EXPECT_EQ(Events, (std::vector<std::string>{"overall start 0.0"}));
  EXPECT_FALSE(DirectoryExists(Base));
}

TEST_F(ExtractDriver, CancelAtAnItemStartSurvivesTheHandlerlessEndEvent) {
  OpenTwoItems();
  // RecordEvents is not called here, so this file handler is the only one installed. The
  // expression Cancel || Phase == ppStart keeps a cancel raised at ppStart set if later phases
  // reach the handler again. The run must end with CancelRequested and neither file written.
  Archiver.OnFileProgress = [](TObject*, const std::string&, double, TXAProcessOperation, TXAProgressPhase Phase,
                               bool& Cancel) { Cancel = Cancel || Phase == ppStart; };
  Extract();
  EXPECT_TRUE(Archiver.CancelRequested());
  EXPECT_FALSE(FileExists(Out("a.txt")));
  EXPECT_FALSE(FileExists(Out("b.txt")));
}

// One row of the failure-question table: the answer returned to the Abort/Retry/Ignore dialog,
// which files must exist afterwards, and the status code the run ends with.
struct FailureAnswer {
  TModalResult Answer;
  bool FirstWritten;  // the blocked item, unblocked before a retry
  bool SecondWritten;
  TXAStatus::TCode RunEnds;
};

class ExtractFailureQuestion : public ExtractDriver, public ::testing::WithParamInterface<FailureAnswer> {};

TEST_P(ExtractFailureQuestion, AnswerDecidesTheRun) {
  OpenTwoItems();
  RecordEvents();
  const std::string blocked = Out("a.txt");
  // Creating a.txt fails with native error 19 because a folder sits at its output path. That
  // failure raises the question dialog.
  std::filesystem::create_directories(blocked);  // a folder where the file should go
  Dialogs.Answers = {GetParam().Answer};
  // The blocking folder is removed just before the answer is returned. A Retry then finds the path
  // free and writes a.txt, while Ignore and Abort leave it unwritten even though the path is
  // clear.
  Dialogs.BeforeAnswer = [&] { std::filesystem::remove(blocked); };
  EXPECT_NO_THROW(Extract());

  ASSERT_EQ(Dialogs.Texts.size(), 1u);
  EXPECT_EQ(Dialogs.Texts[0], "Xanarc1: Cannot create file \"" + blocked +
                                  "\" - Native error: 00019. File processing error, possibly disk is full");
  EXPECT_EQ(Dialogs.Asked[0], (TMsgDlgButtons{mbAbort, mbRetry, mbIgnore}));
  EXPECT_EQ(FileExists(Out("a.txt")), GetParam().FirstWritten);
  EXPECT_EQ(FileExists(Out("b.txt")), GetParam().SecondWritten);
  EXPECT_EQ(Events.back(), "overall end 100.0");
  // A retry shows up as a second confirm event for a.txt. The item starts over from its
  // confirmation rather than resuming at file creation.
  const bool retried = std::count(Events.begin(), Events.end(), "confirm a.txt") == 2;
  EXPECT_EQ(retried, GetParam().Answer == mrRetry);
  EXPECT_EQ(Archiver.RunStatus().Code(), GetParam().RunEnds);
}

// mrNone ends the run like mrAbort: neither file is written and the status is Aborted. mrIgnore
// passes over a.txt, writes b.txt and still ends Done.
INSTANTIATE_TEST_SUITE_P(Answers, ExtractFailureQuestion,
                         ::testing::Values(FailureAnswer{mrRetry, true, true, TXAStatus::TCode::Done},
                                           FailureAnswer{mrIgnore, false, true, TXAStatus::TCode::Done},
                                           FailureAnswer{mrAbort, false, false, TXAStatus::TCode::Aborted},
                                           FailureAnswer{mrNone, false, false, TXAStatus::TCode::Aborted}));

// However the run ends, its status says so, whoever decided: a failure handler answering Abort
// ends it as the question would, and the status keeps the failure it ended at.
TEST_F(ExtractDriver, RunStatusSaysHowTheRunEnded) {
  // Each case builds a fresh archive. b.txt is added only when a handler answer is given, so the
  // cases without one have just a.txt and c.txt.
  struct Case {
    const char* What;
    std::optional<TXAAction> HandlerAnswers;
    std::optional<TXAProgressPhase> CancelAt;
    TXAStatus::TCode Ends;
  } cases[] = {
      {"every item written", std::nullopt, std::nullopt, TXAStatus::TCode::Done},
      {"failure ignored", fxaIgnore, std::nullopt, TXAStatus::TCode::Done},
      {"failure aborted by the handler", fxaAbort, std::nullopt, TXAStatus::TCode::Aborted},
      {"cancelled while decoding", std::nullopt, ppProcess, TXAStatus::TCode::Cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    test::ZipBuilder zip;
    zip.Add("a.txt", "alpha");
    // b.txt gets a CRC field its data does not match, so it fails with native error 8 and the
    // handler's answer decides what follows.
    if (c.HandlerAnswers) zip.Add("b.txt", "bravo").CrcField = 0x12345678;
    zip.Add("c.txt", "charlie");
    Open(zip);
    RecordEvents();
    if (c.HandlerAnswers) RecordFailures(*c.HandlerAnswers);
    CancelFileAt = c.CancelAt;
    Extract();
    EXPECT_EQ(Archiver.RunStatus().Code(), c.Ends);
    // Only an aborted run keeps the failure's native error, 8 from the bad CRC. Done and Cancelled
    // carry 0, so an ignored failure does not carry over into the final status.
    EXPECT_EQ(Archiver.RunStatus().NativeError(), c.Ends == TXAStatus::TCode::Aborted ? 8 : 0);
    // c.txt comes after the failure or cancel point, so it exists exactly when the run ends Done.
    EXPECT_EQ(FileExists(Out("c.txt")), c.Ends == TXAStatus::TCode::Done);
    Archiver.CloseArchive();
    // Base is cleared between cases so that existence checks see only the current case's output.
    std::filesystem::remove_all(Base);
  }
}

// A component whose application installs no answerer has nobody to ask, whatever dialogs exist.
TEST_F(ExtractDriver, WithoutAnAnswererTheFailureQuestionGoesToStandardErrorAndAborts) {
  OpenTwoItems();
  // ConsoleQuestions replaces the dialog answerer. The question goes to standard error with a
  // trailing newline and counts as Abort, so the queued mrIgnore in Dialogs is never consumed.
  Archiver.SetQuestions(ConsoleQuestions());
  const std::string blocked = Out("a.txt");
  std::filesystem::create_directories(blocked);
  Dialogs.Answers = {mrIgnore};
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(Extract());
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "Xanarc1: Cannot create file \"" + blocked +
                         "\" - Native error: 00019. File processing error, possibly disk is full\n");
  EXPECT_TRUE(Dialogs.Texts.empty());
  // Abort ends the run at a.txt, so b.txt is never reached.
  EXPECT_FALSE(FileExists(Out("b.txt")));
}

TEST_F(ExtractDriver, FailureHandlerGetsTheErrorAndTheItemName) {
  test::ZipBuilder zip;
  // The central record overrides the entry with a wrong CRC, the real packed size and an unpacked
  // size of 9, the length of "corrupted". The sizes agree and the item fails with native error 8
  // only through the checksum.
  test::ZipEntry& bad = zip.Add("d/bad.txt", "corrupted");
  bad.OverrideSizes = true;
  bad.CentralCrc = 0x12345678;
  bad.CentralPacked = uint32_t(test::ZipBuilder::PackedOf(bad).size());
  bad.CentralUnpacked = 9;
  zip.Add("good.txt", "fine");
  Open(zip);
  // RecordFailures installs a failure handler that records a "failure <name> <error>" event and
  // the message, then answers Ignore so that good.txt is still extracted.
  RecordFailures(fxaIgnore);
  Extract();
  // The failure is the only event because RecordEvents was not called.
  EXPECT_EQ(Events, (std::vector<std::string>{"failure " + N("d/bad.txt") + " 8"}));
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0],
            "Xanarc1: Invalid size or check sum of file or unsupported compression format"
            " - Native error: 00008");
  // The damaged item leaves no output file, and only good.txt counts as done.
  EXPECT_FALSE(FileExists(Out("d/bad.txt")));
  EXPECT_EQ(Read(Out("good.txt")), "fine");
  EXPECT_EQ(Archiver.DoneFileCount(), 1);
}

TEST_F(ExtractDriver, MisuseBeforeARunIsRaised) {
  struct Case {
    bool OpenFirst;
    int32_t BatchDepth;
    int32_t Error;
  };
  // With no archive open, Extract raises native error 13. With an archive open but a batch depth
  // of 1, it raises 26. In both cases it throws before Base is created.
  for (const Case c : {Case{false, 0, 13}, Case{true, 1, 26}}) {
    SCOPED_TRACE(c.Error);
    Archiver.CloseArchive();
    if (c.OpenFirst) OpenTwoItems();
    Archiver.SetBatchDepth(c.BatchDepth);
    try {
      Extract();
      ADD_FAILURE() << "no error";
    } catch (const EXAException& e) {
      EXPECT_EQ(e.NativeError, c.Error);
    }
    // The batch depth is reset so that the next case and the fixture's teardown are not refused as
    // well.
    Archiver.SetBatchDepth(0);
    EXPECT_FALSE(DirectoryExists(Base));
  }
}

TEST_F(ExtractDriver, ForeignExceptionEndsTheRunAndReleasesTheLock) {
  OpenTwoItems();
  RecordEvents();
  // A handler throwing a non-XA exception propagates out of Extract unchanged. The last recorded
  // event is the file start, so the throw comes from the extract step.
  Archiver.OnExtractFile = [](TObject*, std::string&, uint32_t&, const std::string&) {
    throw std::runtime_error("handler failed");
  };
  EXPECT_THROW(Extract(), std::runtime_error);
  EXPECT_EQ(Events.back(), "file a.txt start 0.0");
  // The lock is tried from another thread, so that a lock still held by this thread after the
  // exception would show up as failure.
  bool lockedElsewhere = false;
  std::thread([&] {
    lockedElsewhere = ProcessLock().try_lock();
    if (lockedElsewhere) ProcessLock().unlock();
  }).join();
  EXPECT_TRUE(lockedElsewhere);
}

}  // namespace
