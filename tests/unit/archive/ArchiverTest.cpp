// The component's settings, defaults and the open and close of archive files.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/internal/DirManager.h"
#include "archive/XAExcept.h"
#include "archive/Xanarc.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/NativeError.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

namespace {

using test::NativeErrorOf;

// A one-item ZIP built in memory, used wherever a valid archive file is needed.
std::string PlainArchive() {
  test::ZipBuilder zip;
  zip.Add("a.txt", "alpha");
  return zip.Build();
}

TEST(Archiver, FreshComponentHasItsDefaults) {
  TXanarc x;
  EXPECT_EQ(x.CompressionLevel(), clFastest);
  EXPECT_EQ(x.CompressionMode(), 1);
  EXPECT_EQ(x.NewItemMethod(), 8);
  EXPECT_EQ(x.Zip64Mode, zmDisabled);
  EXPECT_EQ(x.SpanningMode(), smNone);
  EXPECT_EQ(x.CurrentVersion(), "2.65 ");
  EXPECT_FALSE(x.ExtractCorruptedFiles);
  EXPECT_FALSE(x.InMemory());
  EXPECT_FALSE(x.IsOpen());
  EXPECT_TRUE(x.OpenDamagedArchives);
  EXPECT_EQ(x.Options.StorePath, spRelativePath);
  EXPECT_TRUE(x.Options.Recurse);
  EXPECT_EQ(x.Options.ShareMode, smShareDenyNone);
  EXPECT_EQ(x.Options.OverwriteMode, omAlways);
  EXPECT_TRUE(x.Options.CreateDirs && x.Options.ReplaceReadOnly && x.Options.SetAttributes);
  EXPECT_EQ(x.Options.SearchAttr, 10431);
  EXPECT_TRUE(x.Options.FlushBuffers && x.Options.OEMFileNames);
  EXPECT_TRUE(x.SpanningOptions.AdvancedNaming);
  EXPECT_EQ(x.SpanningOptions.FirstVolumeSize, 0);
  EXPECT_EQ(x.SpanningOptions.VolumeSize, vsAutoDetect);
  EXPECT_EQ(x.SpanningOptions.CustomVolumeSize(), 0);
  EXPECT_EQ(x.VolumeInfo().Kind, TXAVolumeNumberInfo::vkUnknown);
  EXPECT_EQ(x.VolumeInfo().Number, -1);
  EXPECT_EQ(x.VolumeInfo().LastNumber, -1);

  // The base archiver's defaults differ from the component's.
  TXABaseArchiver base;
  EXPECT_EQ(base.Zip64Mode, zmAuto);
  EXPECT_EQ(base.NewItemMethod(), 0xFFFF);
}

TEST(Archiver, CompressionModeAndLevelStayInStep) {
  struct Case {
    int Mode;
    TXACompressionLevel Level;
    uint16_t Method;
  };
  // Mode to level: 0 gives none with method 0; 1 and 3 give fastest; 4 to 6 give normal; 7 and 9
  // give max; every nonzero mode listed uses method 8.
  for (Case c : {Case{0, clNone, 0}, Case{1, clFastest, 8}, Case{3, clFastest, 8}, Case{4, clNormal, 8},
                 Case{5, clNormal, 8}, Case{6, clNormal, 8}, Case{7, clMax, 8}, Case{9, clMax, 8}}) {
    TXanarc x;
    x.SetCompressionMode(c.Mode);
    EXPECT_EQ(x.CompressionLevel(), c.Level) << c.Mode;
    EXPECT_EQ(x.NewItemMethod(), c.Method) << c.Mode;
  }
  TXanarc x;
  // Setting a level writes one fixed mode for each level: 0, 1, 6 and 9.
  for (auto [level, mode] : {std::pair{clNone, 0}, {clFastest, 1}, {clNormal, 6}, {clMax, 9}}) {
    x.SetCompressionLevel(level);
    EXPECT_EQ(x.CompressionMode(), mode);
  }
}

TEST(Archiver, CompressionModeAboveNineIsRefusedAndChangesNothing) {
  TXanarc x;
  x.Name = "Xanarc1";
  x.SetCompressionMode(5);
  try {
    // The refusal comes before any change, so mode 5 and its level remain; the message starts with
    // the component's Name.
    x.SetCompressionMode(10);
    FAIL() << "no error";
  } catch (const EXAException& e) {
    EXPECT_EQ(e.NativeError, 5);
    EXPECT_STREQ(e.what(), "Xanarc1: Invalid compression mode. Mode must be in [0-9] range - Native error: 00005");
  }
  EXPECT_EQ(x.CompressionMode(), 5);
  EXPECT_EQ(x.CompressionLevel(), clNormal);
}

TEST(Archiver, FixedAndClampedSettings) {
  TXanarc x;
  // Setting a version is ignored; the reported version stays fixed, trailing space included.
  x.SetCurrentVersion("9.99");
  EXPECT_EQ(x.CurrentVersion(), "2.65 ");
  // Custom volume sizes below 65536 are raised to 65536; larger ones are kept.
  x.SpanningOptions.SetCustomVolumeSize(1000);
  EXPECT_EQ(x.SpanningOptions.CustomVolumeSize(), 65536);
  x.SpanningOptions.SetCustomVolumeSize(70000);
  EXPECT_EQ(x.SpanningOptions.CustomVolumeSize(), 70000);
  x.SetFileMasks({"*.txt", "*.dat"});
  EXPECT_EQ(x.FileMasks(), (std::vector<std::string>{"*.txt", "*.dat"}));
}

TEST(Archiver, VolumeSizeLimits) {
  TXASpanningOptions o;
  // Auto-detect gives -1, meaning no known limit.
  EXPECT_EQ(o.VolumeSizeLimit(false), -1);
  o.VolumeSize = vs1_44MB;
  EXPECT_EQ(o.VolumeSizeLimit(true), 1457664);
  o.VolumeSize = vs4700MB;
  // 4928307200 is 4700 × 1048576, and 1457664 is the size of a 1.44 MB floppy.
  EXPECT_EQ(o.VolumeSizeLimit(false), 4928307200);
  o.FirstVolumeSize = 123456;
  // FirstVolumeSize, when set, applies only when asking for the first volume.
  EXPECT_EQ(o.VolumeSizeLimit(true), 123456);
  EXPECT_EQ(o.VolumeSizeLimit(false), 4928307200);
  o.VolumeSize = vsCustom;
  o.SetCustomVolumeSize(100000);
  EXPECT_EQ(o.VolumeSizeLimit(false), 100000);
}

TEST(Archiver, OptionsAssignCopiesAllButShareMode) {
  TXAOptions from, to;
  from.OverwriteMode = omNever;
  from.ShareMode = smShareExclusive;
  from.OEMFileNames = false;
  from.SearchAttr = 7;
  to.Assign(from);
  EXPECT_EQ(to.OverwriteMode, omNever);
  EXPECT_FALSE(to.OEMFileNames);
  EXPECT_EQ(to.SearchAttr, 7);
  // ShareMode is not copied and keeps its default.
  EXPECT_EQ(to.ShareMode, smShareDenyNone);

  TXASpanningOptions spanFrom, spanTo;
  spanFrom.AdvancedNaming = false;
  spanFrom.SetCustomVolumeSize(80000);
  spanTo.Assign(spanFrom);
  EXPECT_FALSE(spanTo.AdvancedNaming);
  EXPECT_EQ(spanTo.CustomVolumeSize(), 80000);
  // Another class falls back to the platform's assignment, which refuses it.
  EXPECT_THROW(to.Assign(spanFrom), Exception);
}

TEST(Archiver, VolumeNumberInfo) {
  TXAVolumeNumberInfo v;
  v.LastNumber = 3;
  // SetLast with a known LastNumber takes that number.
  v.SetLast();
  EXPECT_EQ(v.Number, 3);
  EXPECT_TRUE(v.IsLast());
  TXAVolumeNumberInfo first;
  first.SetFirst();
  EXPECT_TRUE(first.IsFirst());
  EXPECT_FALSE(v.SameVolume(first));
  EXPECT_TRUE(first.SameVolume(first));
  TXAVolumeNumberInfo unknownLast;
  unknownLast.SetLast();  // LastNumber unknown: the kind decides
  EXPECT_TRUE(unknownLast.IsLast());
  // A last volume with an unknown number matches another last volume by kind alone.
  EXPECT_TRUE(unknownLast.SameVolume(v));
  TXAVolumeNumberInfo two, alsoTwo, unknown;
  two.SetNumber(2);
  alsoTwo.SetNumber(2);
  EXPECT_TRUE(two.SameVolume(alsoTwo));
  EXPECT_FALSE(two.SameVolume(unknown));
  // Two unknown volumes count as the same volume.
  EXPECT_TRUE(unknown.SameVolume(TXAVolumeNumberInfo{}));
}

TEST(Archiver, OpenRefusesBlankAndMissingNamesBeforeTouchingAnything) {
  test::TempDir dir;
  TXanarc x;
  x.Name = "Xanarc1";
  // A name ending in a path delimiter is refused when a mode is given, and the same name without a
  // mode gives a different native error.
  x.FileName = dir.Path("folder") + PathDelim;
  EXPECT_EQ(NativeErrorOf([&] { x.OpenArchive(fmOpenRead | fmShareDenyWrite); }), 10);
  EXPECT_EQ(NativeErrorOf([&] { x.OpenArchive(); }), 9);

  const std::string good = dir.Write("good.zip", PlainArchive());
  x.FileName = good;
  x.OpenArchive(fmOpenRead | fmShareDenyWrite);
  x.FileName = dir.Path("missing.zip");
  try {
    // A missing file is refused before the open archive is touched, so the earlier archive and its
    // one item remain.
    x.OpenArchive(fmOpenRead | fmShareDenyWrite);
    FAIL() << "no error";
  } catch (const EXAException& e) {
    EXPECT_EQ(e.NativeError, 12);
    EXPECT_EQ(std::string(e.what()), "Xanarc1: File \"" + x.FileName + "\" not found - Native error: 00012");
  }
  EXPECT_TRUE(x.IsOpen());  // the archive open before stays open
  EXPECT_EQ(x.Directory()->Items.Count(), 1);
}

TEST(Archiver, OpenAndCloseLeaveTheFileUnchanged) {
  test::TempDir dir;
  const std::string bytes = PlainArchive();
  const std::string path = dir.Write("a.zip", bytes);
  const auto before = std::filesystem::last_write_time(path);
  TXanarc x;
  int opened = 0;
  // AfterOpen is counted to show that it fires once per successful open, with the component as
  // Sender.
  x.AfterOpen = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &x);
    ++opened;
  };
  x.FileName = path;
  x.OpenArchive(fmOpenRead | fmShareDenyWrite);
  EXPECT_TRUE(x.IsOpen());
  EXPECT_EQ(x.SpanningMode(), smNone);
  EXPECT_EQ(x.Directory()->StubSize, 0);
  EXPECT_EQ(x.Directory()->Items.ItemPtr(0).StoredName, "a.txt");
  x.CloseArchive();
  // Closing an already closed archive raises no error.
  x.CloseArchive();
  EXPECT_FALSE(x.IsOpen());
  EXPECT_EQ(x.ArchiveStream(), nullptr);
  EXPECT_EQ(x.Directory(), nullptr);
  // Opening and closing leave both the bytes and the write time of the file as they were.
  EXPECT_EQ(test::TempDir::Read(path), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(path), before);
  EXPECT_EQ(opened, 1);

  const std::string empty = dir.Write("empty.zip", "");
  x.FileName = empty;
  // An empty file is not an archive: the open fails, AfterOpen does not fire, and a close
  // afterwards still works.
  EXPECT_EQ(NativeErrorOf([&] { x.OpenArchive(fmOpenRead | fmShareDenyWrite); }), 35);
  EXPECT_FALSE(x.IsOpen());
  EXPECT_EQ(opened, 1);  // never on a failed open
  x.CloseArchive();
  EXPECT_EQ(test::TempDir::Read(empty), "");
}

TEST(Archiver, CreateModeWritesTheEmptyEndRecordOnClose) {
  test::TempDir dir;
  const std::string path = dir.Write("new.zip", "old content");
  TXanarc x;
  x.FileName = path;
  // Mode 0xFFFF truncates the existing file at once, as the next check shows.
  x.OpenArchive(0xFFFF);
  EXPECT_TRUE(x.IsOpen());
  EXPECT_EQ(test::TempDir::Read(path), "");
  x.CloseArchive();
  // The ZIP end-of-central-directory signature followed by 18 zero bytes: 22 bytes describing an
  // archive with no entries.
  const std::string expected = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  EXPECT_EQ(test::TempDir::Read(path), expected);
  // And that file opens as an archive without items.
  x.OpenArchive(fmOpenRead | fmShareDenyWrite);
  EXPECT_EQ(x.Directory()->Items.Count(), 0);
}

TEST(Archiver, OpenWithoutModeCreatesMissingFiles) {
  test::TempDir dir;
  TXanarc x;
  x.FileName = dir.Path("fresh.zip");
  x.OpenArchive();
  // Without a mode, a missing file is opened with the create mode 0xFFFF; once the file exists,
  // the next open uses 0x22.
  EXPECT_EQ(x.StreamOpenMode(), 0xFFFF);
  x.CloseArchive();
  // The file holds 22 bytes, the empty end record written on close.
  EXPECT_EQ(test::TempDir::Read(x.FileName).size(), 22u);
  x.OpenArchive();
  EXPECT_EQ(x.StreamOpenMode(), 0x22);
}

TEST(Archiver, InMemoryArchives) {
  test::TempDir dir;
  TXanarc x;
  x.Name = "Xanarc1";
  x.SetInMemory(true);
  x.FileName = dir.Write("a.zip", PlainArchive());
  // While in memory, an open with a file-read mode is refused; only the create mode opens a memory
  // stream.
  EXPECT_EQ(NativeErrorOf([&] { x.OpenArchive(fmOpenRead | fmShareDenyWrite); }), 28);
  x.OpenArchive(0xFFFF);
  EXPECT_NE(dynamic_cast<TMemoryStream*>(x.ArchiveStream()), nullptr);

  // Back to a file: the memory archive is written to FileName and opened from there.
  x.FileName = dir.Path("saved.zip");
  // Turning memory mode off saves the empty memory archive, 22 bytes, to the new FileName and
  // keeps the archive open.
  x.SetInMemory(false);
  EXPECT_FALSE(x.InMemory());
  EXPECT_TRUE(x.IsOpen());
  EXPECT_EQ(test::TempDir::Read(x.FileName).size(), 22u);

  // To memory again: a new, empty archive; the file is left as it was.
  x.SetInMemory(true);
  EXPECT_TRUE(x.IsOpen());
  EXPECT_EQ(x.ArchiveStream()->Size(), 0);

  // With no file name there is nowhere to save, so leaving memory mode fails.
  x.FileName.clear();
  EXPECT_EQ(NativeErrorOf([&] { x.SetInMemory(false); }), 29);
}

TEST(Archiver, SpanningModeIsFixedWhileOpen) {
  test::TempDir dir;
  TXanarc x;
  x.SetSpanningMode(smSplitting);
  EXPECT_EQ(x.SpanningMode(), smSplitting);
  x.FileName = dir.Write("a.zip", PlainArchive());
  x.OpenArchive(fmOpenRead | fmShareDenyWrite);
  // Opening sets the mode from the file, so the smSplitting set earlier is replaced.
  EXPECT_EQ(x.SpanningMode(), smNone);  // every open sets it anew
  try {
    x.SetSpanningMode(smSpanning);
    FAIL() << "no error";
  } catch (const EXAException&) {
    // The spanning refusal is a plain Exception, so a handler for EXAException must not catch it.
    FAIL() << "must be a plain exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Cannot set spanning mode on open archive");
  }
}

TEST(Archiver, DestroyingAnOpenComponentReleasesItsFile) {
  test::TempDir dir;
  const std::string path = dir.Write("a.zip", PlainArchive());
  {
    TXanarc x;
    x.FileName = path;
    // The end of the block destroys the component while its deny-write reader is still open.
    x.OpenArchive(fmOpenRead | fmShareDenyWrite);
  }
  // A writer that the deny-write reader would have refused gets through now.
  EXPECT_NO_THROW(TFileStream(path, fmCreate));
}

TEST(Archiver, ProcessLockIsRecursiveAndShared) {
  std::recursive_mutex& lock = ProcessLock();
  EXPECT_EQ(&lock, &ProcessLock());
  std::lock_guard outer(lock);
  // try_lock from the thread that already holds the mutex succeeds only because the mutex is
  // recursive; the unlock balances it before outer releases.
  EXPECT_TRUE(lock.try_lock());
  lock.unlock();
}

}  // namespace
