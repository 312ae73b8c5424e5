// Downloads that go on after a cut: the kept part, Range with If-Range, retries within one Get,
// and servers that lie about what they send or change it between tries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "net/ContentRange.h"
#include "net/IdAntiFreeze.h"
#include "net/IdException.h"
#include "net/IdHTTP.h"
#include "net/ResumeRecord.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

namespace {

using test::TempDir;
using test::THttpTestServer;
namespace fs = std::filesystem;

constexpr int64_t Size = 300000;

// What the test server's ranged resource holds at a version.
std::string RangedBody(int64_t Length, int Version = 0) {
  std::string body(static_cast<size_t>(Length), '\0');
  for (int64_t i = 0; i < Length; ++i)
    body[static_cast<size_t>(i)] = static_cast<char>((i * 7 + Version * 13 + i / 251) % 256);
  return body;
}

std::string Contents(TMemoryStream& Stream) {
  return std::string(reinterpret_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

std::string Plain(const std::string& Path) {
  TIdHTTP http;
  TMemoryStream page;
  http.Get(THttpTestServer::Url(Path), page);
  return Contents(page);
}

// The Range fields the server got for Key, in order ("-" for none).
std::vector<std::string> RangeLog(const std::string& Key) {
  std::vector<std::string> lines;
  std::string text = Plain("/log/" + Key);
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Each test's own resource, so that one server may serve every test at once.
std::string Key() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string key = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : key)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
  return key;
}

std::string RangedUrl(const std::string& Key, const std::string& Query) {
  return THttpTestServer::Url("/ranged/" + Key + "?size=" + std::to_string(Size) + "&" + Query);
}

// A client that resumes, as the updater with an update URL sets it, with short pauses.
struct TResumingClient {
  explicit TResumingClient(const std::string& Folder, int Retries = 3) {
    Http.ResumeFolder = Folder;
    Http.RetryMaximum = Retries;
    Http.RetryPauseMs = 1;
    Http.OnWorkBegin = [this](TObject*, TWorkMode, int64_t Max) { Announced.push_back(Max); };
    Http.OnWork = [this](TObject*, TWorkMode, int64_t Count) { Counts.push_back(Count); };
  }
  std::string Get(const std::string& Url) {
    TMemoryStream body;
    Http.Get(Url, body);
    return Contents(body);
  }
  TIdHTTP Http;
  std::vector<int64_t> Announced, Counts;
};

std::vector<fs::path> FilesIn(const std::string& Folder) {
  std::vector<fs::path> files;
  if (fs::exists(Folder))
    for (const auto& entry : fs::directory_iterator(Folder)) files.push_back(entry.path());
  return files;
}

fs::path KeptFile(const std::string& Folder, const std::string& Extension) {
  for (const fs::path& file : FilesIn(Folder))
    if (file.extension() == Extension) return file;
  return {};
}

// A Get cut at Cut (no retry) that leaves its part in Folder.
void LeaveAPart(const std::string& Folder, const std::string& Url) {
  TResumingClient client(Folder, 0);
  EXPECT_THROW(client.Get(Url), EIdConnectionCut);
}

TEST(HttpResume, CutsWithinOneGetAreRetriedFromWhereTheyWere) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  TResumingClient client(dir.Path("kept"));
  EXPECT_EQ(client.Get(RangedUrl(Key(), "cuts=70000,150000,290000")), RangedBody(Size));
  const std::vector<std::string> expected{"-", "bytes=70000-", "bytes=150000-", "bytes=290000-"};
  EXPECT_EQ(RangeLog(Key()), expected);
  EXPECT_EQ(client.Announced, std::vector<int64_t>{Size});
  ASSERT_FALSE(client.Counts.empty());
  for (size_t i = 1; i < client.Counts.size(); ++i) EXPECT_GE(client.Counts[i], client.Counts[i - 1]);
  EXPECT_EQ(client.Counts.back(), Size);
  EXPECT_TRUE(FilesIn(dir.Path("kept")).empty()) << "a finished download keeps no part";
}

TEST(HttpResume, AnEndingApplicationAbandonsThePauseAndKeepsThePart) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  {
    TIdAntiFreeze antiFreeze;
    // The window asks to end after a few pumps: the transfer's waits on loopback pump hardly
    // ever, so only a pause that pumps gets there before the retry.
    int pumps = 0;
    antiFreeze.OnPump = [&] { ++pumps; };
    antiFreeze.OnQueryEnd = [&] { return pumps >= 5; };
    TResumingClient client(dir.Path("kept"));
    client.Http.RetryPauseMs = 20000;
    EXPECT_THROW(client.Get(RangedUrl(Key(), "cuts=60000")), EIdTransferAbandoned);
  }
  EXPECT_EQ(RangeLog(Key()), std::vector<std::string>{"-"});
  EXPECT_EQ(fs::file_size(KeptFile(dir.Path("kept"), ".part")), 60000u);
}

TEST(HttpResume, AWindowClosedDuringTheTransferKeepsWhatArrivedForTheNextGet) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  const std::string url = RangedUrl(Key(), "cuts=50000&stall=1");
  {
    TIdAntiFreeze antiFreeze;
    int pumps = 0;
    antiFreeze.OnPump = [&] { ++pumps; };
    antiFreeze.OnQueryEnd = [&] { return pumps >= 2; };
    TResumingClient client(dir.Path("kept"));
    EXPECT_THROW(client.Get(url), EIdTransferAbandoned);
  }
  EXPECT_EQ(fs::file_size(KeptFile(dir.Path("kept"), ".part")), 50000u);
  TResumingClient client(dir.Path("kept"));
  EXPECT_EQ(client.Get(url), RangedBody(Size));
  EXPECT_EQ(RangeLog(Key()), (std::vector<std::string>{"-", "bytes=50000-"}));
}

TEST(HttpResume, ASilentServerIsLeftAndAskedForTheRest) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  TResumingClient client(dir.Path("kept"));
  client.Http.ReadTimeout = 300;
  EXPECT_EQ(client.Get(RangedUrl(Key(), "cuts=100000&stall=1")), RangedBody(Size));
  EXPECT_EQ(RangeLog(Key()), (std::vector<std::string>{"-", "bytes=100000-"}));
}

TEST(HttpResume, MoreCutsThanRetriesFailAndTheNextGetAsksForTheRest) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  const std::string url = RangedUrl(Key(), "cuts=50000,60000,70000,80000");
  TResumingClient first(dir.Path("kept"), 2);
  EXPECT_THROW(first.Get(url), EIdConnectionCut);
  EXPECT_EQ(fs::file_size(KeptFile(dir.Path("kept"), ".part")), 70000u);
  TResumingClient second(dir.Path("kept"));
  EXPECT_EQ(second.Get(url), RangedBody(Size));
  EXPECT_EQ(RangeLog(Key()),
            (std::vector<std::string>{"-", "bytes=50000-", "bytes=60000-", "bytes=70000-", "bytes=80000-"}));
  EXPECT_EQ(second.Announced, std::vector<int64_t>{Size});
  EXPECT_EQ(second.Counts.front(), 70000) << "the progress starts from the kept part";
}

TEST(HttpResume, AResourceChangedSinceTheCutIsFetchedWhole) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  const std::string url = RangedUrl(Key(), "cuts=120000");
  LeaveAPart(dir.Path("kept"), url);
  Plain("/bump/" + Key());
  TResumingClient client(dir.Path("kept"));
  EXPECT_EQ(client.Get(url), RangedBody(Size, 1));
  EXPECT_EQ(RangeLog(Key()), (std::vector<std::string>{"-", "bytes=120000-", "bytes=120000-"}))
      << "the If-Range miss brings the whole, cut again where the server cuts it";
}

struct TValidatorCase {
  const char* Validator;
  bool WeakAllowed;
  bool Resumed;
};

class HttpResumeValidator : public testing::TestWithParam<TValidatorCase> {};

TEST_P(HttpResumeValidator, APartIsKeptOnlyOnAValidatorItMayBeResumedOn) {
  REQUIRE_HTTP_TEST_SERVER();
  const TValidatorCase& c = GetParam();
  TempDir dir;
  const std::string key = Key() + c.Validator + (c.WeakAllowed ? "-weak" : "");
  const std::string url = RangedUrl(key, std::string("cuts=90000&validator=") + c.Validator);
  TResumingClient first(dir.Path("kept"), 0);
  first.Http.ResumeOnWeakValidator = c.WeakAllowed;
  EXPECT_THROW(first.Get(url), EIdConnectionCut);
  EXPECT_EQ(FilesIn(dir.Path("kept")).size(), c.Resumed ? 2u : 0u);
  TResumingClient second(dir.Path("kept"), 0);
  second.Http.ResumeOnWeakValidator = c.WeakAllowed;
  if (c.Resumed)
    EXPECT_EQ(second.Get(url), RangedBody(Size));
  else
    EXPECT_THROW(second.Get(url), EIdConnectionCut) << "the whole is cut again where the server cuts it";
  EXPECT_EQ(RangeLog(key), (std::vector<std::string>{"-", c.Resumed ? "bytes=90000-" : "-"}));
}

INSTANTIATE_TEST_SUITE_P(Validators, HttpResumeValidator,
                         testing::Values(TValidatorCase{"strong", false, true}, TValidatorCase{"weak", false, false},
                                         TValidatorCase{"date", false, false}, TValidatorCase{"none", false, false},
                                         TValidatorCase{"date", true, true}, TValidatorCase{"weak", true, false},
                                         TValidatorCase{"none", true, false}));

class HttpResumeLie : public testing::TestWithParam<const char*> {};

TEST_P(HttpResumeLie, ARangeThatDoesNotContinueThePartIsRefusedForTheWhole) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  const std::string key = Key() + GetParam();
  const std::string url = RangedUrl(key, std::string("cuts=40000&lie=") + GetParam());
  LeaveAPart(dir.Path("kept"), url);
  TResumingClient client(dir.Path("kept"), 0);
  EXPECT_THROW(client.Get(url), EIdConnectionCut) << "the whole is cut where the server cuts it";
  EXPECT_EQ(RangeLog(key), (std::vector<std::string>{"-", "bytes=40000-", "-"}));
  EXPECT_EQ(fs::file_size(KeptFile(dir.Path("kept"), ".part")), 40000u) << "the new part is the whole's start";
}

// validator: the server honours Range whatever If-Range says and answers with a changed resource's
// validator; unvalidated: with none.
INSTANTIATE_TEST_SUITE_P(Lies, HttpResumeLie, testing::Values("start", "total", "form", "validator", "unvalidated"));

TEST(HttpResume, APartKeptOnADateIsNotResumedByABuildThatWouldNotKeepOne) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  const std::string url = RangedUrl(Key(), "cuts=90000&validator=date");
  TResumingClient signedBuild(dir.Path("kept"), 0);
  signedBuild.Http.ResumeOnWeakValidator = true;
  EXPECT_THROW(signedBuild.Get(url), EIdConnectionCut);
  ASSERT_EQ(FilesIn(dir.Path("kept")).size(), 2u);
  TResumingClient unsignedBuild(dir.Path("kept"), 0);
  EXPECT_THROW(unsignedBuild.Get(url), EIdConnectionCut);
  EXPECT_EQ(RangeLog(Key()), (std::vector<std::string>{"-", "-"}));
  EXPECT_TRUE(FilesIn(dir.Path("kept")).empty());
}

TEST(HttpResume, APartAnsweringARequestWithoutRangeIsNotTakenForTheWhole) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  const std::string url = RangedUrl(Key(), "partial=always");
  TResumingClient client(dir.Path("kept"));
  try {
    client.Get(url);
    ADD_FAILURE() << "a 206 to a plain request was taken";
  } catch (const EIdHTTPProtocolException& failure) {
    EXPECT_EQ(failure.ErrorCode, 206);
  }
  EXPECT_TRUE(FilesIn(dir.Path("kept")).empty());
  TIdHTTP defaultBuild;
  TMemoryStream body;
  defaultBuild.Get(url, body);
  EXPECT_EQ(Contents(body), RangedBody(1000)) << "a client that does not resume takes any 2xx";
}

// What a crash, a power cut or someone else may have left in the folder instead of a good part.
struct TSpoiledCase {
  const char* Name;
  std::function<void(const fs::path& Part, const fs::path& Record)> Spoil;
  // The Range asked for before the whole, where the spoiled part still reads as one.
  const char* Asked = nullptr;
};

class HttpResumeSpoiled : public testing::TestWithParam<TSpoiledCase> {};

TEST_P(HttpResumeSpoiled, IsDroppedForTheWhole) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  const std::string key = Key() + GetParam().Name;
  const std::string url = RangedUrl(key, "cuts=60000");
  LeaveAPart(dir.Path("kept"), url);
  GetParam().Spoil(KeptFile(dir.Path("kept"), ".part"), KeptFile(dir.Path("kept"), ".resume"));
  TResumingClient client(dir.Path("kept"), 0);
  EXPECT_THROW(client.Get(url), EIdConnectionCut) << "the whole is cut again where the server cuts it";
  std::vector<std::string> expected{"-", "-"};
  if (GetParam().Asked) expected.insert(expected.begin() + 1, GetParam().Asked);
  EXPECT_EQ(RangeLog(key), expected);
}

void Overwrite(const fs::path& Path, const std::string& Bytes) { std::ofstream(Path, std::ios::binary) << Bytes; }

INSTANTIATE_TEST_SUITE_P(
    Leftovers, HttpResumeSpoiled,
    testing::Values(
        TSpoiledCase{"garbage", [](const fs::path&, const fs::path& r) { Overwrite(r, "\x01\xff garbage\n"); }},
        TSpoiledCase{"empty", [](const fs::path&, const fs::path& r) { Overwrite(r, ""); }},
        TSpoiledCase{"norecord", [](const fs::path&, const fs::path& r) { fs::remove(r); }},
        TSpoiledCase{"longer", [](const fs::path& p, const fs::path&) { fs::resize_file(p, Size + 1); }},
        TSpoiledCase{"complete", [](const fs::path& p, const fs::path&) { fs::resize_file(p, Size); }, "bytes=300000-"},
        TSpoiledCase{"folder",
                     [](const fs::path& p, const fs::path&) {
                       fs::remove(p);
                       fs::create_directory(p);
                     }}),
    [](const testing::TestParamInfo<TSpoiledCase>& info) { return std::string(info.param.Name); });

#ifndef _WIN32
// A FIFO at either name: opening it to read would wait for a writer for ever.
void PlantFifo(const fs::path& Path) {
  fs::remove(Path);
  ASSERT_EQ(mkfifo(Path.c_str(), 0600), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SpecialFiles, HttpResumeSpoiled,
    testing::Values(TSpoiledCase{"fiforecord", [](const fs::path&, const fs::path& r) { PlantFifo(r); }},
                    TSpoiledCase{"fifopart", [](const fs::path& p, const fs::path&) { PlantFifo(p); }},
                    TSpoiledCase{"linkedrecord",
                                 [](const fs::path& p, const fs::path& r) {
                                   // A good record, but reached through a link.
                                   const fs::path real = p.parent_path().parent_path() / "real.resume";
                                   fs::rename(r, real);
                                   fs::create_symlink(real, r);
                                 }}),
    [](const testing::TestParamInfo<TSpoiledCase>& info) { return std::string(info.param.Name); });

TEST(HttpResume, ALinkAtThePartIsRemovedNeverFollowed) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  const std::string url = RangedUrl(Key(), "cuts=60000");
  LeaveAPart(dir.Path("kept"), url);
  const std::string precious = dir.Write("precious.txt", std::string(70000, 'p'));
  const fs::path part = KeptFile(dir.Path("kept"), ".part");
  fs::remove(part);
  fs::create_symlink(precious, part);
  TResumingClient client(dir.Path("kept"));
  EXPECT_EQ(client.Get(url), RangedBody(Size));
  EXPECT_EQ(TempDir::Read(precious), std::string(70000, 'p'));
  EXPECT_FALSE(fs::is_symlink(part));
}

TEST(HttpResume, ALinkInTheFolderPlaceIsRemovedNeverWrittenThrough) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  fs::create_directory(dir.Path("elsewhere"));
  fs::create_directory_symlink(dir.Path("elsewhere"), dir.Path("kept"));
  LeaveAPart(dir.Path("kept"), RangedUrl(Key(), "cuts=60000"));
  EXPECT_TRUE(FilesIn(dir.Path("elsewhere")).empty());
  EXPECT_EQ(FilesIn(dir.Path("kept")).size(), 2u);
}

TEST(HttpResume, APartBehindALinkInTheFolderPlaceIsNeitherTakenNorRemoved) {
  REQUIRE_HTTP_TEST_SERVER();
  TempDir dir;
  const std::string url = RangedUrl(Key(), "cuts=60000");
  LeaveAPart(dir.Path("elsewhere"), url);
  const fs::path part = KeptFile(dir.Path("elsewhere"), ".part");
  const fs::path record = KeptFile(dir.Path("elsewhere"), ".resume");
  const std::string partBytes = TempDir::Read(part.string()), recordBytes = TempDir::Read(record.string());
  fs::create_directory_symlink(dir.Path("elsewhere"), dir.Path("kept"));
  TResumingClient client(dir.Path("kept"), 0);
  EXPECT_THROW(client.Get(url), EIdConnectionCut);
  EXPECT_EQ(RangeLog(Key()), (std::vector<std::string>{"-", "-"})) << "nothing asked on a part read through the link";
  EXPECT_EQ(TempDir::Read(part.string()), partBytes);
  EXPECT_EQ(TempDir::Read(record.string()), recordBytes);
  EXPECT_FALSE(fs::is_symlink(dir.Path("kept")));
  EXPECT_EQ(FilesIn(dir.Path("kept")).size(), 2u) << "the new part is kept in a folder of its own";
}
#endif

TEST(HttpResume, WithoutAFolderNothingIsKeptOrAskedAgain) {
  REQUIRE_HTTP_TEST_SERVER();
  TIdHTTP http;
  TMemoryStream body;
  EXPECT_THROW(http.Get(RangedUrl(Key(), "cuts=60000"), body), EIdConnectionCut);
  EXPECT_THROW(http.Get(RangedUrl(Key(), "cuts=60000"), body), EIdConnectionCut);
  EXPECT_EQ(RangeLog(Key()), (std::vector<std::string>{"-", "-"}));
}

struct TRangeCase {
  const char* Value;
  bool Valid;
  int64_t First = 0, Last = 0, Complete = 0;
};

class ContentRangeParse : public testing::TestWithParam<TRangeCase> {};

TEST_P(ContentRangeParse, ReadsOnlyOneSatisfiedRangeOfAKnownLength) {
  const TRangeCase& c = GetParam();
  if (!c.Valid) {
    EXPECT_THROW(ParseContentRange(c.Value), EIdException);
    return;
  }
  const TContentRange range = ParseContentRange(c.Value);
  EXPECT_EQ(range.First, c.First);
  EXPECT_EQ(range.Last, c.Last);
  EXPECT_EQ(range.Complete, c.Complete);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ContentRangeParse,
    testing::Values(TRangeCase{"bytes 0-9/10", true, 0, 9, 10}, TRangeCase{"Bytes 5-5/6", true, 5, 5, 6},
                    TRangeCase{"bytes 100-199/999999999999999999", true, 100, 199, 999999999999999999},
                    TRangeCase{"bytes 0-9/*", false}, TRangeCase{"bytes */10", false},
                    TRangeCase{"bytes 0-10/10", false}, TRangeCase{"bytes 9-5/10", false},
                    TRangeCase{"bytes 0-9/10 ", false}, TRangeCase{"bytes  0-9/10", false},
                    TRangeCase{"bytes 0 -9/10", false}, TRangeCase{"bytes -1-9/10", false},
                    TRangeCase{"bytes 0-9/1000000000000000000", false}, TRangeCase{"items 0-9/10", false},
                    TRangeCase{"bytes 0-9/10, 20-29/30", false}, TRangeCase{"bytes 0-9", false},
                    TRangeCase{"bytes=0-9/10", false}, TRangeCase{"", false}, TRangeCase{"bytes +1-9/10", false}));

TEST(ResumeRecord, ReadsBackOnlyWhatItWrote) {
  const TResumeRecord record{"https://depot.example/rv/velanto-as.zip", "\"abc-1\"", 123456};
  const std::optional<TResumeRecord> read = ParseResumeRecord(FormatResumeRecord(record));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Url, record.Url);
  EXPECT_EQ(read->Validator, record.Validator);
  EXPECT_EQ(read->Complete, record.Complete);
  const std::string good = FormatResumeRecord(record);
  for (const std::string& spoiled :
       {good.substr(0, good.size() - 1), good + "\n", good + "extra\n", "maj-reprise 2" + good.substr(13),
        std::string("maj-reprise 1\nhttps://x/\n\"a\r\"\n5\n"), std::string("maj-reprise 1\nhttps://x/\n\n5\n"),
        std::string("maj-reprise 1\nhttps://x/\n\"a\"\n-5\n"), std::string("maj-reprise 1\nhttps://x/\n\"a\"\n05\n"),
        std::string("maj-reprise 1\nhttps://x/\n\"a\"\n1234567890123456789\n"),
        std::string("maj-reprise 1\n\n\"a\"\n5\n"), std::string("maj-reprise 1\nhttps://x/\n\"\xe9\"\n5\n")})
    EXPECT_FALSE(ParseResumeRecord(spoiled)) << spoiled;
}

}  // namespace
