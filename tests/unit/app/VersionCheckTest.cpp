// Deciding whether an update exists: page lines, local file dates and the server's answers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "support/HttpTestServer.h"
#include "app/Unit1.h"
#include "platform/DateText.h"
#include "platform/Files.h"
#include "support/TempDir.h"

namespace {

using test::THttpTestServer;

// The three texts Label1 can show after a check; FetchFailed and TargetMissing use a carriage
// return as their line break.
const std::string FetchFailed = "Aucune nouvelle version de velanto\rn'est disponible sur internet.";
const std::string NoAnswer = "Pas de réponse, essayez de nouveau dans un moment";
const std::string TargetMissing =
    "La mise à jour, ne trouve pas le fichier d'origine\rvelanto.exe sur votre ordinateur.";

// Builds a TDateTime for a calendar day; a day the encoder refuses fails the test and yields 0.
TDateTime Day(int Year, int Month, int Day) {
  TDateTime value = 0;
  EXPECT_TRUE(TryEncodeDate(Year, Month, Day, value));
  return value;
}

// Copies the memo's lines into a vector so whole contents can be compared with one EXPECT_EQ.
std::vector<std::string> LinesOf(const TMemo& Memo) {
  std::vector<std::string> lines;
  for (int i = 0; i < Memo.Lines().Count(); ++i) lines.push_back(Memo.Lines()[i]);
  return lines;
}

// A window whose updater lies in a fresh folder, with the day-month-year format.
class VersionCheckWindow : public testing::Test {
protected:
  // Members are built in declaration order: the current format settings are saved first, then
  // Folder exists before Form takes an updater path inside it; the body then switches every test
  // to day/month/year with '/'.
  VersionCheckWindow() : SavedSettings(FormatSettings()), Form(nullptr, Folder.Path("maj")) {
    FormatSettings() = {"dd/MM/yyyy", '/'};
  }
  // Restores the saved settings so a test that changes the format does not affect the next test.
  ~VersionCheckWindow() override { FormatSettings() = SavedSettings; }

  // Points the version page at the local test server and runs the handler behind the check button.
  void CheckPage(const std::string& Path) {
    Form.Settings.VersionPageUrl = THttpTestServer::Url(Path);
    Form.Button5Click(&Form);
  }
  // The target, last written on the given local day at 23:59:58.
  void WriteTarget(int Year, int Month, int Day) {
    const std::string path = Folder.Write("velanto.exe", "MZ");
    // Packs a DOS date-time: years since 1980 from bit 25, month from bit 21, day from bit 16,
    // hour from bit 11, minute from bit 5, and seconds in two-second units, so 29 gives 58; for
    // 2024 the year field is 44.
    const int32_t dos = ((Year - 1980) << 25) | (Month << 21) | (Day << 16) | (23 << 11) | (59 << 5) | 29;
    ASSERT_TRUE(FileSetDate(path, dos));
  }

  TFormatSettings SavedSettings;
  test::TempDir Folder;
  TForm1 Form;
};

// One load case: the raw stream bytes and the memo lines expected from them.
struct TLinesCase {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Lines;
};

class VersionCheckLines : public VersionCheckWindow, public testing::WithParamInterface<TLinesCase> {};

TEST_P(VersionCheckLines, SplitsTheStreamIntoTheMemo) {
  TMemoryStream stream;
  stream.WriteBuffer(GetParam().Bytes.data(), static_cast<int64_t>(GetParam().Bytes.size()));
  Form.LoadMemoFromMemoryStream(Form.Memo1, &stream);
  EXPECT_EQ(LinesOf(*Form.Memo1), GetParam().Lines);
}

// An empty stream leaves the single line "0" rather than no line; a lone CR, a lone LF and CR LF
// each end one line, while LF then CR counts as two breaks, and all other bytes, NUL included, are
// kept.
INSTANTIATE_TEST_SUITE_P(
    Breaks, VersionCheckLines,
    testing::Values(TLinesCase{"Empty", "", {"0"}}, TLinesCase{"NoBreak", "19/06/2024", {"19/06/2024"}},
                    TLinesCase{"CrLf", "a\r\nb\r\n", {"a", "b"}}, TLinesCase{"Lf", "a\nb\n", {"a", "b"}},
                    TLinesCase{"LoneCr", "a\rb\r", {"a", "b"}}, TLinesCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                    TLinesCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}}, TLinesCase{"DoubleLf", "a\n\n", {"a", ""}},
                    TLinesCase{"OnlyABreak", "\r\n", {""}}, TLinesCase{"LeadingBreak", "\nabc", {"", "abc"}},
                    TLinesCase{"TrailingCr", "abc\r", {"abc"}},
                    TLinesCase{"BytesKept", std::string("\0x\xff\t ", 5) + "\r\n", {std::string("\0x\xff\t ", 5)}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Counts the changes the memo's window is told of, and what the memo held at the last one.
class TMemoWatcher : public IControlPeer {
public:
  explicit TMemoWatcher(const TMemo& Memo) : Memo(Memo) {}
  // Runs on each change notification, counting it and taking a snapshot of the memo's lines at
  // that moment.
  void Changed() override {
    ++Changes;
    Seen = LinesOf(Memo);
  }
  // Returns an empty realised control, since the watcher stands in for a real window.
  TRealisedControl Realised() const override { return {}; }
  int Changes = 0;
  std::vector<std::string> Seen;

private:
  const TMemo& Memo;
};

// A window rebuilding its whole text at each added line takes time in the square of the
// page's lines: the memo's window must hear of a load once.
TEST_F(VersionCheckWindow, LoadingAPageChangesTheMemosWindowOnce) {
  // The reference is taken before ownership moves into the memo, which then owns the watcher for
  // the rest of the test.
  auto watcher = std::make_unique<TMemoWatcher>(*Form.Memo1);
  TMemoWatcher& watched = *watcher;
  Form.Memo1->SetPeer(std::move(watcher));
  std::string page;
  std::vector<std::string> lines;
  // With 300 lines, one notification per added line would show up as a count far above one.
  for (int i = 0; i < 300; ++i) {
    lines.push_back("<p>ligne " + std::to_string(i) + "</p>");
    page += lines.back() + "\r\n";
  }
  TMemoryStream stream;
  stream.WriteBuffer(page.data(), static_cast<int64_t>(page.size()));
  Form.LoadMemoFromMemoryStream(Form.Memo1, &stream);
  EXPECT_EQ(watched.Changes, 1);
  EXPECT_EQ(watched.Seen, lines);

  // An empty stream is a load too: one more change, leaving the single line "0".
  TMemoryStream empty;
  Form.LoadMemoFromMemoryStream(Form.Memo1, &empty);
  EXPECT_EQ(watched.Changes, 2);
  EXPECT_EQ(watched.Seen, std::vector<std::string>{"0"});
}

// A DOS date holds no day before 1980, yet the file is there: its date is read all the same.
TEST_F(VersionCheckWindow, TargetDatedBefore1980IsReadNotMissing) {
  const std::string path = Folder.Write("velanto.exe", "MZ");
  using namespace std::chrono;
  // Noon on 4 March 1975 lies before 1980, which the DOS date format cannot hold, so
  // std::filesystem sets the time directly.
  const sys_seconds noon = sys_days{year{1975} / March / 4} + hours{12};
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::from_sys(noon));
  Form.Label1->SetCaption("avant");
  Form.Button2Click(&Form);
  // Label1 keeps its text, showing that the target was not reported as missing.
  EXPECT_EQ(Form.Label1->Caption(), "avant");
  EXPECT_EQ(Form.Label3->Caption(), "04/03/1975");
  EXPECT_EQ(Form.LocalFileDate, Day(1975, 3, 4));
}

TEST_F(VersionCheckWindow, MissingTargetLeavesTheLocalDate) {
  Form.LocalFileDate = 42;
  // With no target file the handler puts TargetMissing in Label1 and leaves LocalFileDate and
  // Label3's design-time caption as they were.
  Form.Button2Click(&Form);
  EXPECT_EQ(Form.Label1->Caption(), TargetMissing);
  EXPECT_EQ(Form.LocalFileDate, 42);
  EXPECT_EQ(Form.Label3->Caption(), "Label3");

  // A folder named like the target is treated as missing as well.
  std::filesystem::create_directory(Folder.Path("velanto.exe"));
  Form.Button2Click(&Form);
  EXPECT_EQ(Form.LocalFileDate, 42);
}

TEST_F(VersionCheckWindow, LocalDatePassesThroughItsText) {
  WriteTarget(2024, 6, 19);
  Form.Button2Click(&Form);
  EXPECT_EQ(Form.Label3->Caption(), "19/06/2024");
  EXPECT_EQ(Form.LocalFileDate, Day(2024, 6, 19));
}

TEST_F(VersionCheckWindow, UnreadableLocalDateLeavesTheHandler) {
  WriteTarget(2024, 6, 19);
  // With a month-name format, the date text written to Label3 cannot be parsed back, so the
  // handler throws EConvertError quoting Label3's text.
  FormatSettings() = {"dd MMMM yyyy", '/'};
  try {
    Form.Button2Click(&Form);
    FAIL() << "read " << Form.Label3->Caption();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'" + Form.Label3->Caption() + "' n'est pas une date correcte");
  }
  // Label3 already holds the written text, starting with the day, when the read fails;
  // LocalFileDate stays 0.
  EXPECT_EQ(Form.Label3->Caption().substr(0, 3), "19 ");
  EXPECT_EQ(Form.LocalFileDate, 0);
}

struct TPageCase {
  const char* Name;
  const char* Path;
  TDateTime Release;  // 0: none read
  // What Label1 and Memo1 should show after the check.
  enum { Kept, NoAnswerText, FetchFailedText } Status;
};

class HttpVersionCheck : public VersionCheckWindow, public testing::WithParamInterface<TPageCase> {};

TEST_P(HttpVersionCheck, ReadsTheReleaseDateOrSaysWhy) {
  REQUIRE_HTTP_TEST_SERVER();
  const TPageCase& c = GetParam();
  Form.Label1->SetCaption("avant");
  CheckPage(c.Path);
  // A failed or empty check leaves RemoteReleaseDate at 0 in this fresh fixture.
  EXPECT_EQ(Form.RemoteReleaseDate, c.Release);
  switch (c.Status) {
    case TPageCase::Kept:
      EXPECT_EQ(Form.Label1->Caption(), "avant");
      // Kept: Label1 is untouched and the page's lines were loaded into the memo.
      EXPECT_GT(Form.Memo1->Lines().Count(), 0);
      break;
    case TPageCase::NoAnswerText:
      EXPECT_EQ(Form.Label1->Caption(), NoAnswer);
      EXPECT_EQ(Form.Memo1->Lines().Count(), 0);
      break;
    case TPageCase::FetchFailedText:
      EXPECT_EQ(Form.Label1->Caption(), FetchFailed);
      // FetchFailedText: the memo keeps its design-time text, so nothing was loaded into it.
      EXPECT_EQ(LinesOf(*Form.Memo1), std::vector<std::string>{"Memo1"});
      break;
  }
}

// Built outside any test, so it uses a plain TryEncodeDate without EXPECT.
const TDateTime June19 = [] {
  TDateTime value = 0;
  TryEncodeDate(2024, 6, 19, value);
  return value;
}();

// The size cases bracket the limit: a body of exactly 1048576 bytes is read, while one byte more
// is refused, whether sent with a length or in chunks; bodies that never end fail the same way.
INSTANTIATE_TEST_SUITE_P(
    Pages, HttpVersionCheck,
    testing::Values(TPageCase{"CrLf", "/page/crlf", June19, TPageCase::Kept},
                    TPageCase{"Lf", "/page/lf", June19, TPageCase::Kept},
                    TPageCase{"LoneCr", "/page/cr", June19, TPageCase::Kept},
                    TPageCase{"Chunked", "/chunked", June19, TPageCase::Kept},
                    TPageCase{"ClosedEarly", "/short", 0, TPageCase::FetchFailedText},
                    TPageCase{"TrailingSeparatorAndBlanks", "/page/date?19/06/2024/%20%20", June19, TPageCase::Kept},
                    TPageCase{"Zero", "/page/zero", 0, TPageCase::NoAnswerText},
                    TPageCase{"EmptyBody", "/page/empty", 0, TPageCase::NoAnswerText},
                    TPageCase{"LeadingBreak", "/page/leadingbreak", 0, TPageCase::NoAnswerText},
                    TPageCase{"NotFound", "/status/404", 0, TPageCase::FetchFailedText},
                    TPageCase{"Redirect", "/redirect", 0, TPageCase::FetchFailedText},
                    TPageCase{"Garbage", "/garbage", 0, TPageCase::FetchFailedText},
                    TPageCase{"OneMiB", "/page/sized?1048576", June19, TPageCase::Kept},
                    TPageCase{"OverOneMiB", "/page/sized?1048577", 0, TPageCase::FetchFailedText},
                    TPageCase{"ChunkedOverOneMiB", "/page/sizedchunked?1048577", 0, TPageCase::FetchFailedText},
                    TPageCase{"EndlessLength", "/endless/length", 0, TPageCase::FetchFailedText},
                    TPageCase{"EndlessChunked", "/endless/chunked", 0, TPageCase::FetchFailedText},
                    TPageCase{"EndlessUntilClose", "/endless/close", 0, TPageCase::FetchFailedText}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(VersionCheckWindow, HttpRefusedConnectionGivesTheFetchFailureText) {
  // A port with no listener, so the connection is refused without needing the test server.
  Form.Settings.VersionPageUrl = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/";
  Form.Button5Click(&Form);
  EXPECT_EQ(Form.Label1->Caption(), FetchFailed);
  EXPECT_EQ(Form.RemoteReleaseDate, 0);
}

TEST_F(VersionCheckWindow, HttpFailedCheckKeepsTheEarlierDate) {
  REQUIRE_HTTP_TEST_SERVER();
  // A good check sets 19 June; a 404 and then a zero page must both leave that date in place.
  CheckPage("/page/crlf");
  CheckPage("/status/404");
  EXPECT_EQ(Form.RemoteReleaseDate, June19);
  CheckPage("/page/zero");
  EXPECT_EQ(Form.RemoteReleaseDate, June19);
}

TEST_F(VersionCheckWindow, HttpHtmlPageLeavesTheHandlerWithTheReadersError) {
  REQUIRE_HTTP_TEST_SERVER();
  try {
    CheckPage("/page/html");
    FAIL() << "read a date";
  } catch (const EConvertError& e) {
    // The handler does not catch the reader's error; its message quotes the page's text.
    EXPECT_EQ(e.Message, "'<html><head><title>Erreur</title></head></html>' n'est pas une date correcte");
  }
  EXPECT_EQ(Form.RemoteReleaseDate, 0);
}

TEST_F(VersionCheckWindow, HttpTrailingTimeIsRefused) {
  REQUIRE_HTTP_TEST_SERVER();
  // A time after the date makes the text unreadable as a date.
  EXPECT_THROW(CheckPage("/page/date?19/06/2024%2012:00"), EConvertError);
}

// The two dates the sequence compares: a page dated the file's own day is not later than the
// file, one dated the next day is (the sequence's rule itself is tested end to end).
TEST_F(VersionCheckWindow, HttpPageDateIsLaterOnlyFromTheFilesNextDay) {
  REQUIRE_HTTP_TEST_SERVER();
  // The local date is read first, from the file last written at 23:59:58 on 19 June 2024.
  WriteTarget(2024, 6, 19);
  Form.Button2Click(&Form);
  struct {
    const char* Page;
    bool Newer;
  } cases[] = {{"/page/date?18/06/2024", false}, {"/page/date?19/06/2024", false}, {"/page/date?20/06/2024", true}};
  for (const auto& c : cases) {
    CheckPage(c.Page);
    // 18 and 19 June are not later than the file's day; only 20 June is.
    EXPECT_EQ(Form.RemoteReleaseDate > Form.LocalFileDate, c.Newer) << c.Page;
  }
}

TEST_F(VersionCheckWindow, HttpWindowIsPumpedWhileTheServerIsSilent) {
  REQUIRE_HTTP_TEST_SERVER();
  int pumps = 0;
  // Keeps the existing pump and wraps it, so messages are still processed while the pumps are
  // counted.
  auto processMessages = Form.IdAntiFreeze1->OnPump;
  Form.IdAntiFreeze1->OnPump = [&] {
    ++pumps;
    processMessages();
  };
  // The slow path holds back its answer; the anti-freeze pump must run at least four times
  // meanwhile, and the date still arrives.
  CheckPage("/slow");
  EXPECT_EQ(Form.RemoteReleaseDate, June19);
  EXPECT_GE(pumps, 4);
}

}  // namespace
