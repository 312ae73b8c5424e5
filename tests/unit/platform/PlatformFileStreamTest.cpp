// File streams: create, seek, sizes, open errors, share modes and file times.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/FileStream.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#endif

namespace {

// Reads from position 0 through Size and leaves the position at the end. ReadBuffer throws if
// fewer bytes come.
std::string ReadAll(TFileStream& Stream) {
  std::string Bytes(static_cast<size_t>(Stream.Size()), '\0');
  Stream.SetPosition(0);
  Stream.ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  return Bytes;
}

// fmCreate cuts the 28 old bytes down to the 3 written. The inner scope closes the writer before
// the file is opened for reading.
TEST(PlatformFileStream, CreateTruncatesWritesAndReadsBack) {
  test::TempDir Dir;
  std::string Path = Dir.Write("f.bin", "old contents that are longer");
  {
    TFileStream Out(Path, fmCreate);
    Out.WriteBuffer("new", 3);
    EXPECT_EQ(Out.FileName(), Path);
    EXPECT_TRUE(Out.Flush());
  }
  TFileStream In(Path, fmOpenRead | fmShareDenyWrite);
  EXPECT_EQ(ReadAll(In), "new");
  char Byte;
  // At the end of the file, Read returns 0 instead of throwing.
  EXPECT_EQ(In.Read(&Byte, 1), 0);
  // On a read-only stream, Write reports 0 bytes, while WriteBuffer throws EWriteError.
  EXPECT_EQ(In.Write("x", 1), 0);  // opened for reading only
  EXPECT_THROW(In.WriteBuffer("x", 1), EWriteError);
}

#ifndef _WIN32
// On POSIX, fmCreate on a symbolic link throws EFCreateError whether the link's target exists or
// not. A missing target is not made and an existing one keeps its contents.
TEST(PlatformFileStream, CreateNeverGoesThroughALinkAtThePath) {
  test::TempDir Dir, Outside;
  const std::string Target = Outside.Path("planted.txt");
  for (bool TargetExists : {false, true}) {
    SCOPED_TRACE(TargetExists);
    if (TargetExists) Outside.Write("planted.txt", "outside");
    // Removes the previous round's link so create_symlink can make it again.
    std::filesystem::remove(Dir.Path("link"));
    std::filesystem::create_symlink(Target, Dir.Path("link"));
    EXPECT_THROW(TFileStream(Dir.Path("link"), fmCreate), EFCreateError);
    EXPECT_EQ(std::filesystem::exists(Target), TargetExists);
    if (TargetExists) {
      EXPECT_EQ(test::TempDir::Read(Target), "outside");
    }
  }
}
#endif

// What lies at the path before CreateNew: nothing, a file, a folder, or (POSIX) a link to a file
// or to nothing.
enum class TAtThePath { Nothing, File, Folder, LinkToFile, LinkToNothing };

class PlatformFileCreateNew : public testing::TestWithParam<TAtThePath> {};

// CreateNew returns nullptr without throwing when anything occupies the path, a dangling link
// included, and leaves that occupant untouched. Only an empty path gives a stream. Until that
// stream is released, a second CreateNew and any open of the same path fail.
TEST_P(PlatformFileCreateNew, MakesAFileOnlyWhereNothingIs) {
  test::TempDir Dir, Outside;
  const std::string Path = Dir.Path("f.bin"), Target = Outside.Path("target.txt");
  switch (GetParam()) {
    case TAtThePath::Nothing:
      break;
    case TAtThePath::File:
      Dir.Write("f.bin", "keep me");
      break;
    case TAtThePath::Folder:
      std::filesystem::create_directory(Path);
      break;
    case TAtThePath::LinkToFile:
      Outside.Write("target.txt", "outside");
      // Falls through so that both link cases make the link; LinkToFile has first written the
      // target.
      [[fallthrough]];
    case TAtThePath::LinkToNothing:
#ifdef _WIN32
      GTEST_SKIP() << "links need a privilege on Windows";
#else
      std::filesystem::create_symlink(Target, Path);
#endif
      break;
  }
  std::unique_ptr<TFileStream> Made = TFileStream::CreateNew(Path);
  if (GetParam() != TAtThePath::Nothing) {
    EXPECT_EQ(Made, nullptr);
    if (GetParam() == TAtThePath::File) {
      EXPECT_EQ(test::TempDir::Read(Path), "keep me");
    }
    if (GetParam() == TAtThePath::LinkToFile) {
      EXPECT_EQ(test::TempDir::Read(Target), "outside");
    }
    if (GetParam() == TAtThePath::LinkToNothing) {
      EXPECT_FALSE(std::filesystem::exists(Target));
    }
    return;
  }
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Made->FileName(), Path);
  Made->WriteBuffer("new", 3);
  EXPECT_EQ(ReadAll(*Made), "new");
  // The path now holds a file, so a second CreateNew gives nullptr.
  EXPECT_EQ(TFileStream::CreateNew(Path), nullptr) << "made twice";
  // Even a reader that denies nothing is refused while the new file is held.
  EXPECT_THROW(TFileStream(Path, fmOpenRead | fmShareDenyNone), EStreamError) << "shared while being made";
  // Releasing the stream closes the file, and what it wrote stays.
  Made.reset();
  EXPECT_EQ(test::TempDir::Read(Path), "new");
}

// Names each instance after its parameter. The array must follow the enum's order, since the
// enum's value indexes it.
std::string AtThePathName(const testing::TestParamInfo<TAtThePath>& Info) {
  static const char* const Names[] = {"Nothing", "File", "Folder", "LinkToFile", "LinkToNothing"};
  return Names[static_cast<int>(Info.param)];
}

INSTANTIATE_TEST_SUITE_P(Paths, PlatformFileCreateNew,
                         testing::Values(TAtThePath::Nothing, TAtThePath::File, TAtThePath::Folder,
                                         TAtThePath::LinkToFile, TAtThePath::LinkToNothing),
                         AtThePathName);

// A missing folder is not an occupied path: CreateNew throws EFCreateError, and its Message ends
// with the system's Reason.
TEST(PlatformFileStream, CreateNewFailsWithTheSystemsReason) {
  test::TempDir Dir;
  const std::string InMissingFolder = Dir.Path("no/such/f.bin");
  try {
    TFileStream::CreateNew(InMissingFolder);
    FAIL() << "created";
  } catch (const EFCreateError& E) {
    EXPECT_FALSE(E.Reason.empty());
    EXPECT_EQ(E.Message, "Cannot create file \"" + InMissingFolder + "\". " + E.Reason);
  }
}

#ifdef _WIN32
// Every folder holds the device names, and a create there would open the device (or fail for
// reasons of its own): they are taken, as a look at the path finds them.
TEST(PlatformFileStream, CreateNewTakesDeviceNamesForTaken) {
  test::TempDir Dir;
  for (const char* Device : {"NUL", "CON", "AUX", "PRN", "COM1", "LPT1"}) {
    SCOPED_TRACE(Device);
    std::unique_ptr<TFileStream> Made;
    // A device name is reported as taken with nullptr, not with an exception.
    EXPECT_NO_THROW(Made = TFileStream::CreateNew(Dir.Path(Device)));
    EXPECT_EQ(Made, nullptr);
  }
}
#endif

// Seek returns the new position: 3 back from the end of 10 bytes is 7, and 1 further is 8.
TEST(PlatformFileStream, SeekAndSetSize) {
  test::TempDir Dir;
  TFileStream File(Dir.Path("f.bin"), fmCreate);
  File.WriteBuffer("0123456789", 10);
  EXPECT_EQ(File.Seek(-3, TSeekOrigin::soEnd), 7);
  EXPECT_EQ(File.Seek(1, TSeekOrigin::soCurrent), 8);
  File.SetSize(4);
  EXPECT_EQ(File.Size(), 4);
  EXPECT_EQ(ReadAll(File), "0123");
  // After SetSize(4), a write at 6 leaves bytes 4 and 5 as zeros and makes the size 7.
  File.SetPosition(6);  // writing past the end fills the gap
  File.WriteBuffer("x", 1);
  EXPECT_EQ(ReadAll(File), std::string("0123\0\0x", 7));
}

// Both errors read "Cannot open file" or "Cannot create file", then the quoted path, ". " and a
// reason from the system that is not empty.
TEST(PlatformFileStream, OpenErrorsNameTheFileAndTheSystemsReason) {
  test::TempDir Dir;
  std::string Missing = Dir.Path("missing.zip");
  try {
    TFileStream File(Missing, fmOpenRead | fmShareDenyWrite);
    FAIL() << "opened";
  } catch (const EFOpenError& E) {
    std::string Prefix = "Cannot open file \"" + Missing + "\". ";
    EXPECT_EQ(E.Message.rfind(Prefix, 0), 0u) << E.Message;
    EXPECT_GT(E.Message.size(), Prefix.size()) << "no reason given";
    EXPECT_FALSE(E.Reason.empty());
    EXPECT_EQ(E.Message, Prefix + E.Reason);
  }
  std::string InMissingFolder = Dir.Path("no/such/f.bin");
  try {
    TFileStream File(InMissingFolder, fmCreate);
    FAIL() << "created";
  } catch (const EFCreateError& E) {
    EXPECT_EQ(E.Message.rfind("Cannot create file \"" + InMissingFolder + "\". ", 0), 0u) << E.Message;
    EXPECT_FALSE(E.Reason.empty());
    EXPECT_EQ(E.Message, "Cannot create file \"" + InMissingFolder + "\". " + E.Reason);
  }
  // Opening a folder for reading throws EFOpenError.
  EXPECT_THROW(TFileStream(Dir.Path(), fmOpenRead | fmShareDenyNone), EFOpenError);  // a folder
}

// First is the mode held open while Second is tried; SecondOpens says whether Second must succeed.
struct ShareCase {
  uint16_t First;
  uint16_t Second;
  bool SecondOpens;
  // Prints the modes in hex so gtest names the failing pair.
  friend void PrintTo(const ShareCase& C, std::ostream* Out) {
    *Out << std::hex << "0x" << C.First << " then 0x" << C.Second;
  }
};

class PlatformFileShare : public testing::TestWithParam<ShareCase> {};

TEST_P(PlatformFileShare, SecondOpenerIsAdmittedByTheFirstsShareMode) {
  const ShareCase& Case = GetParam();
  test::TempDir Dir;
  std::string Path = Dir.Write("f.bin", "keep me");
  // First is held through unique_ptr so reset can close it before the last open.
  auto First = std::make_unique<TFileStream>(Path, Case.First);
  if (Case.SecondOpens) {
    EXPECT_NO_THROW(TFileStream(Path, Case.Second));
  } else {
    EXPECT_THROW(TFileStream(Path, Case.Second), EStreamError);
    // A refused open must not have cut the file. When First is fmCreate, First has already emptied
    // it, so the contents are not checked.
    if (Case.First != fmCreate) {
      EXPECT_EQ(test::TempDir::Read(Path), "keep me") << "a refused create lost the contents";
    }
  }
  First.reset();
  // Once First is closed, every Second mode opens.
  EXPECT_NO_THROW(TFileStream(Path, Case.Second)) << "released on close";
}

// Readers that deny writing admit other readers but not fmCreate. A reader that denies nothing
// also refuses fmCreate. A stream made with fmCreate admits no second opener.
INSTANTIATE_TEST_SUITE_P(Modes, PlatformFileShare,
                         testing::Values(ShareCase{fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
                                         ShareCase{fmOpenRead | fmShareDenyWrite, fmCreate, false},
                                         ShareCase{fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
                                         ShareCase{fmOpenReadWrite | fmShareDenyWrite, fmCreate, false},
                                         ShareCase{fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareDenyNone, true},
                                         ShareCase{fmOpenRead | fmShareDenyNone, fmCreate, false},
                                         ShareCase{fmCreate, fmOpenRead | fmShareDenyWrite, false},
                                         ShareCase{fmCreate, fmCreate, false}));

// SetDosDateTime returns true for a valid value and false for an invalid one. The invalid value
// leaves the earlier time in place, so FileAge reads back Dos.
TEST(PlatformFileStream, SetDosDateTimeSetsTheLastWriteTime) {
  test::TempDir Dir;
  std::string Path = Dir.Path("f.bin");
  const int32_t Dos = static_cast<int32_t>(0x5A8E6C9Du);  // 14 April 2025 13:36:58
  {
    TFileStream File(Path, fmCreate);
    File.WriteBuffer("x", 1);
    EXPECT_TRUE(File.SetDosDateTime(Dos));
    EXPECT_FALSE(File.SetDosDateTime(0x00206000));  // day 0, hour 12
  }
  EXPECT_EQ(FileAge(Path), Dos);
}

#ifndef _WIN32
// Sets TZ for the test and puts the process's own back afterwards.
class ZoneForTheTest {
public:
  // Records whether TZ was set, and to what, so the destructor can restore it or unset it.
  ZoneForTheTest() {
    const char* Old = std::getenv("TZ");
    HadZone = Old != nullptr;
    OldZone = Old ? Old : "";
  }
  ~ZoneForTheTest() {
    if (HadZone)
      setenv("TZ", OldZone.c_str(), 1);
    else
      unsetenv("TZ");
    // tzset makes the C library read TZ again, so later mktime calls use the restored zone.
    tzset();
  }
  ZoneForTheTest(const ZoneForTheTest&) = delete;
  ZoneForTheTest& operator=(const ZoneForTheTest&) = delete;
  // Sets TZ and calls tzset, so the next mktime uses Zone.
  void Use(const char* Zone) {
    setenv("TZ", Zone, 1);
    tzset();
  }

private:
  bool HadZone;
  std::string OldZone;
};

// Every minute of days on which the zones change their offsets, on the hour or half-way through
// one, one zone after another: a file's time is the moment mktime gives that local time.
TEST(PlatformFileStream, SetDosDateTimeFollowsTheZoneAcrossItsChanges) {
  // Seconds 0 and 58 are tried at every minute of days on which the listed zones change their
  // offsets. mktime gets tm_isdst = -1, so the library decides whether summer time applies. In a
  // skipped or repeated hour, the file's time must be whatever mktime gives.
  ZoneForTheTest Zones;
  test::TempDir Dir;
  const std::string Path = Dir.Path("f.bin");
  TFileStream File(Path, fmCreate);
  struct Day {
    int Year, Month, Day;
  };
  const Day Days[] = {{2023, 3, 26}, {2023, 10, 29}, {2023, 4, 2}, {2023, 10, 1}, {2023, 3, 12}, {2023, 11, 5}};
  for (const char* Zone : {"Europe/Paris", "Australia/Lord_Howe", "America/St_Johns", "UTC"}) {
    Zones.Use(Zone);
    for (const Day& D : Days)
      for (int Minute = 0; Minute < 24 * 60; ++Minute)
        for (int Second : {0, 58}) {
          const int Hour = Minute / 60;
          // Date in the high 16 bits, time in the low 16. For 2023-03-26 the date half is 43 << 9
          // | 3 << 5 | 26 = 22016 + 96 + 26 = 22138. Second 58 is stored as 29.
          const auto Dos =
              static_cast<int32_t>(static_cast<uint32_t>((D.Year - 1980) << 9 | D.Month << 5 | D.Day) << 16 |
                                   static_cast<uint32_t>(Hour << 11 | (Minute % 60) << 5 | Second / 2));
          tm Local{};
          Local.tm_year = D.Year - 1900;
          Local.tm_mon = D.Month - 1;
          Local.tm_mday = D.Day;
          Local.tm_hour = Hour;
          Local.tm_min = Minute % 60;
          Local.tm_sec = Second;
          Local.tm_isdst = -1;
          const time_t Expected = mktime(&Local);
          ASSERT_TRUE(File.SetDosDateTime(Dos));
          struct stat Info {};
          ASSERT_EQ(stat(Path.c_str(), &Info), 0);
          ASSERT_EQ(Info.st_mtime, Expected) << Zone << " " << D.Year << "-" << D.Month << "-" << D.Day << " minute "
                                             << Minute << " second " << Second;
        }
  }
}
#endif

// Bytes that tell every position from its neighbours.
std::string Pattern(size_t Length) {
  std::string Bytes(Length, '\0');
  for (size_t i = 0; i < Length; ++i) Bytes[i] = static_cast<char>(i * 7 % 251);
  return Bytes;
}

// A read at At after a first one at PrimeAt (which fills a reader's read-ahead).
struct ReadCase {
  const char* Name;
  int64_t PrimeAt, PrimeCount, At, Count;
  friend void PrintTo(const ReadCase& C, std::ostream* Out) { *Out << C.Name; }
};

class PlatformFileReads : public testing::TestWithParam<ReadCase> {};

constexpr int64_t PatternLength = 200000;

// A reader that denies writing reads ahead; one that admits writers reads the file itself: both
// give the same bytes, counts and positions.
TEST_P(PlatformFileReads, GiveTheFilesBytesWhereverTheyLie) {
  // Each case runs under both share modes. A first read primes the stream, a seek relative to the
  // current position moves to At, and a second read of Count follows. The count read is cut to
  // what is left of the file, and asking for Size must not move the position.
  const ReadCase& Case = GetParam();
  test::TempDir Dir;
  const std::string Bytes = Pattern(PatternLength);
  const std::string Path = Dir.Write("f.bin", Bytes);
  for (uint16_t Mode : {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyNone}) {
    SCOPED_TRACE(Mode);
    TFileStream File(Path, Mode);
    std::string Prime(static_cast<size_t>(Case.PrimeCount), '\0');
    EXPECT_EQ(File.Seek(Case.PrimeAt, TSeekOrigin::soBeginning), Case.PrimeAt);
    EXPECT_EQ(File.Read(Prime.data(), Case.PrimeCount), Case.PrimeCount);
    EXPECT_EQ(Prime, Bytes.substr(static_cast<size_t>(Case.PrimeAt), static_cast<size_t>(Case.PrimeCount)));
    EXPECT_EQ(File.Seek(Case.At - File.Position(), TSeekOrigin::soCurrent), Case.At);
    std::string Got(static_cast<size_t>(Case.Count), '\0');
    // For CutShortByTheEnd, At is 199995, so min(30, 5) gives 5. For PastTheEnd, 200000 - 200009
    // is -9, which is clamped to 0.
    const int64_t Expected = std::max<int64_t>(0, std::min(Case.Count, PatternLength - Case.At));
    EXPECT_EQ(File.Read(Got.data(), Case.Count), Expected);
    Got.resize(static_cast<size_t>(Expected));
    EXPECT_EQ(Got, Expected ? Bytes.substr(static_cast<size_t>(Case.At), static_cast<size_t>(Expected)) : "");
    EXPECT_EQ(File.Position(), Case.At + Expected);
    EXPECT_EQ(File.Size(), PatternLength);
    EXPECT_EQ(File.Position(), Case.At + Expected) << "Size moved the position";
  }
}

// The prime and read positions put the second read ahead of, behind, across and past what the
// first read covered, near the file's end and past it, and at a length of zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformFileReads,
    testing::Values(ReadCase{"NextItemAhead", 0, 30, 50, 10}, ReadCase{"BackwardsWithinWhatWasRead", 100, 30, 60, 20},
                    ReadCase{"AcrossTheReadAheadsEnd", 0, 30, 65530, 20},
                    ReadCase{"BeforeWhatWasRead", 70000, 10, 65000, 100},
                    ReadCase{"LargerThanTheReadAhead", 10, 10, 25, 150000},
                    ReadCase{"LargeFromInsideTheReadAhead", 0, 1, 1, 140000},
                    ReadCase{"CutShortByTheEnd", 0, 10, PatternLength - 5, 30},
                    ReadCase{"CutShortAfterReadingNearTheEnd", PatternLength - 100, 10, PatternLength - 20, 64},
                    ReadCase{"AtTheEnd", 0, 10, PatternLength, 1}, ReadCase{"PastTheEnd", 0, 10, PatternLength + 9, 4},
                    ReadCase{"EmptyRead", 0, 10, 40, 0}));

// Seeking before byte 0 from any origin returns -1 and leaves the position at 4: 11 back from the
// end of 10 bytes would be -1. A valid seek afterwards still works.
TEST(PlatformFileStream, SeekingBeforeTheStartFailsAndKeepsThePosition) {
  test::TempDir Dir;
  const std::string Path = Dir.Write("f.bin", "0123456789");
  for (uint16_t Mode : {fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareDenyNone}) {
    TFileStream File(Path, Mode);
    File.SetPosition(4);
    EXPECT_EQ(File.Seek(-5, TSeekOrigin::soCurrent), -1);
    EXPECT_EQ(File.Seek(-11, TSeekOrigin::soEnd), -1);
    EXPECT_EQ(File.Seek(-1, TSeekOrigin::soBeginning), -1);
    EXPECT_EQ(File.Position(), 4);
    EXPECT_EQ(File.Seek(-2, TSeekOrigin::soEnd), 8);
    char Two[2];
    EXPECT_EQ(File.Read(Two, 2), 2);
    EXPECT_EQ(std::string(Two, 2), "89");
  }
}

// ReadBuffer throws EReadError but has read the 5 bytes, so the position is 5 and the next Read
// gives 0.
TEST(PlatformFileStream, AFileShorterThanAskedForFailsAWholeRead) {
  test::TempDir Dir;
  TFileStream File(Dir.Write("f.bin", "short"), fmOpenRead | fmShareDenyWrite);
  char Header[30];
  EXPECT_THROW(File.ReadBuffer(Header, sizeof Header), EReadError);
  EXPECT_EQ(File.Position(), 5);
  EXPECT_EQ(File.Read(Header, 1), 0);
}

// Only a reader that no one may write to keeps what it read: one that admits writers sees their bytes.
TEST(PlatformFileStream, AReaderAdmittingWritersSeesTheirWrites) {
  // The writer overwrites all six bytes and adds a seventh. The reader's Size and a fresh read
  // must show the new file, not the bytes it read before.
  test::TempDir Dir;
  const std::string Path = Dir.Write("f.bin", "before");
  TFileStream Reader(Path, fmOpenRead | fmShareDenyNone);
  char Bytes[6];
  ASSERT_EQ(Reader.Read(Bytes, 6), 6);
  {
    TFileStream Writer(Path, fmOpenReadWrite | fmShareDenyNone);
    Writer.WriteBuffer("after!", 6);
    Writer.WriteBuffer("+", 1);
  }
  EXPECT_EQ(Reader.Size(), 7);
  Reader.SetPosition(0);
  ASSERT_EQ(Reader.Read(Bytes, 6), 6);
  EXPECT_EQ(std::string(Bytes, 6), "after!");
}

// A writer's reads give what it wrote, wherever it wrote it.
TEST(PlatformFileStream, AWriterReadsWhatItWrote) {
  // Reading 2 bytes from position 2 leaves the position at 4, so "XY" lands at 4 and 5 and the
  // file reads "abcdXY".
  test::TempDir Dir;
  TFileStream File(Dir.Path("f.bin"), fmCreate);
  File.WriteBuffer("abcdef", 6);
  File.SetPosition(2);
  char Two[2];
  ASSERT_EQ(File.Read(Two, 2), 2);
  File.WriteBuffer("XY", 2);
  File.SetPosition(0);
  std::string All(6, '\0');
  ASSERT_EQ(File.Read(All.data(), 6), 6);
  EXPECT_EQ(All, "abcdXY");
}

// Attr carries the attribute flags, such as faReadOnly, in its low bits. When UnixMode is set, the
// high 16 bits carry a POSIX st_mode, as in 0100750 << 16 for a regular file with mode 750.
struct AttributeCase {
  uint32_t Attr;
  bool UnixMode;
};

// The attributes set through the open file are those FileSetAttr sets on its path, whether the
// stream made the file or found it there (with a set-group-id bit to keep, on POSIX).
TEST(PlatformFileStream, SetAttributesAsFileSetAttrDoes) {
  // Each case sets attributes on one file by path and on another through a stream. FileGetAttr,
  // and on POSIX st_mode too, must match. Existing files first get mode 02750, so the case shows
  // what happens to a set-group-id bit that is already there.
  test::TempDir Dir;
  for (bool Existing : {false, true})
    for (AttributeCase Case :
         {AttributeCase{0, false}, AttributeCase{faReadOnly, false}, AttributeCase{0100750u << 16, true},
          AttributeCase{0100600u << 16 | faReadOnly, true}, AttributeCase{0100644u << 16 | faArchive, true}}) {
      SCOPED_TRACE(testing::Message() << Case.Attr << (Existing ? " on an existing file" : " on a new file"));
      const std::string ByPath = Dir.Write("by-path", "x");
      const std::string ByStream = Existing ? Dir.Write("by-stream", "x") : Dir.Path("by-stream");
#ifndef _WIN32
      if (Existing) {
        ASSERT_EQ(chmod(ByPath.c_str(), 02750), 0);
        ASSERT_EQ(chmod(ByStream.c_str(), 02750), 0);
      }
#endif
      ASSERT_TRUE(FileSetAttr(ByPath, Case.Attr, Case.UnixMode));
      {
        TFileStream File(ByStream, fmCreate);
        EXPECT_TRUE(File.SetAttributes(Case.Attr, Case.UnixMode));
      }
      EXPECT_EQ(FileGetAttr(ByStream), FileGetAttr(ByPath));
#ifndef _WIN32
      struct stat PathInfo {
      }, StreamInfo{};
      ASSERT_EQ(stat(ByPath.c_str(), &PathInfo), 0);
      ASSERT_EQ(stat(ByStream.c_str(), &StreamInfo), 0);
      EXPECT_EQ(StreamInfo.st_mode, PathInfo.st_mode);
#endif
      // Clears the attributes and deletes both files, so the next round starts with neither
      // present.
      FileSetAttr(ByPath, 0);
      FileSetAttr(ByStream, 0);
      DeleteFile(ByPath);
      DeleteFile(ByStream);
    }
}

}  // namespace
