// Reading the directory of ordinary, peer-tool, ZIP64 and malformed archives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "archive/internal/DirManager.h"
#include "archive/XAExcept.h"
#include "archive/Xanarc.h"
#include "platform/CodePage.h"
#include "platform/FileStream.h"
#include "platform/Stream.h"
#include "support/NativeError.h"
#include "support/TempDir.h"
#include "support/Tree.h"
#include "support/ZipBuilder.h"

namespace {

using test::Put16;
using test::Put32;
using test::Put64;

// Dir is declared before Archive, so C++ destroys the archive first and the temporary directory
// after it; the accessors dereference Directory() and so hold only after an open that succeeded.
struct TOpened {
  test::TempDir Dir;
  TXanarc Archive;
  const TXADirManager& Directory() const { return *Archive.Directory(); }
  const TDirItem& Item(int i) const { return Archive.Directory()->Items.ItemPtr(i); }
  int Count() const { return Archive.Directory()->Items.Count(); }
};

// Sets OEMFileNames before OpenArchive, since the name rule is applied while the directory is
// read; the bytes go to test.zip in a fresh temporary directory owned by the returned object.
std::unique_ptr<TOpened> Open(const std::string& Bytes, bool OemFileNames = true) {
  auto o = std::make_unique<TOpened>();
  o->Archive.Options.OEMFileNames = OemFileNames;
  o->Archive.FileName = o->Dir.Write("test.zip", Bytes);
  o->Archive.OpenArchive(fmOpenRead | fmShareDenyWrite);
  return o;
}

// Archives written by other tools are read from the source tree's fixtures folder, not built here.
std::string Fixture(const std::string& Name) {
  return test::TempDir::Read(test::SourceDir() + "/tests/fixtures/archive/" + Name);
}

using test::NativeErrorOf;

// Splits a built archive (without comment) into everything before the end record and the record.
std::pair<std::string, std::string> SplitEnd(const std::string& Zip) {
  // An end record with an empty comment is exactly 22 bytes, so a 100-byte archive splits into 78
  // bytes and 22; a comment would put part of it in the wrong half.
  return {Zip.substr(0, Zip.size() - 22), Zip.substr(Zip.size() - 22)};
}

TEST(Directory, ReadsEntriesOfAnOrdinaryArchive) {
  test::ZipBuilder zip;
  test::ZipEntry& a = zip.Add("a.txt", "alpha", 0);
  a.Comment = "first";
  a.ExternalAttr = 0x21;
  zip.Add("dir/", "", 0).ExternalAttr = 0x10;
  // No method is given here; the deflate method expected for this item below comes from the
  // builder's default.
  zip.Add("dir/b.txt", std::string(1000, 'b'));
  auto o = Open(zip.Build());
  ASSERT_EQ(o->Count(), 3);
  EXPECT_EQ(o->Item(0).StoredName, "a.txt");
  EXPECT_EQ(o->Item(0).ItemComment, "first");
  EXPECT_EQ(o->Item(0).ExternalAttr, 0x21u);
  EXPECT_EQ(o->Item(0).DataCrc, test::Crc("alpha"));
  EXPECT_EQ(o->Item(0).UnpackedSize, 5u);
  // The first local header sits at offset 0 because nothing precedes the items, which is also why
  // StubSize is 0.
  EXPECT_EQ(o->Item(0).HeaderOffset, 0u);
  EXPECT_EQ(o->Item(0).HeaderSignature, SigCentralEntry);
  EXPECT_EQ(o->Item(1).StoredName, "dir/");
  EXPECT_EQ(o->Item(2).CompressionMethod, 8);
  EXPECT_EQ(o->Item(2).UnpackedSize, 1000u);
  // Items read from the directory start unselected.
  EXPECT_FALSE(o->Item(2).Selected);
  EXPECT_FALSE(o->Directory().IsZip64);
  EXPECT_EQ(o->Directory().StubSize, 0);
  EXPECT_GT(o->Directory().DirectoryStart, 0);
}

TEST(Directory, ArchiveComments) {
  struct Case {
    const char* What;
    std::string Comment;
  };
  // A 4-byte end signature and 18 zero bytes make 22 bytes shaped like a whole empty end record,
  // hidden inside a comment so the reader must not stop at it; 65535 is the largest length the
  // 16-bit comment field holds.
  const std::string fakeEnd = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  for (const Case& c : {Case{"plain", "release notes"}, Case{"holding the end signature", "x" + fakeEnd + "y"},
                        Case{"largest", std::string(65535, 'c')}}) {
    test::ZipBuilder zip;
    zip.Add("a.txt", "alpha");
    zip.Comment = c.Comment;
    auto o = Open(zip.Build());
    EXPECT_EQ(o->Directory().DirComment, c.Comment) << c.What;
    ASSERT_EQ(o->Count(), 1) << c.What;
    EXPECT_EQ(o->Item(0).StoredName, "a.txt") << c.What;
    EXPECT_EQ(o->Directory().EndRecord.CommentLen, c.Comment.size()) << c.What;
  }
}

TEST(Directory, PeerToolArchives) {
  struct Case {
    const char* File;
    const char* Comment;
    std::vector<std::string> Names;
  };
  // Names are listed in each tool's stored order, which differs between tools; sub/b.txt is the
  // same 780-byte file in all three.
  for (const Case& c : {Case{"infozip-comment.zip", "release 1.2", {"a.txt", "sub/", "sub/b.txt", "empty.txt"}},
                        Case{"7zip.zip", "", {"a.txt", "empty.txt", "sub/", "sub/b.txt"}},
                        Case{"bsdtar.zip", "", {"a.txt", "sub/", "sub/b.txt", "empty.txt"}}}) {
    auto o = Open(Fixture(c.File));
    EXPECT_EQ(o->Directory().DirComment, c.Comment) << c.File;
    ASSERT_EQ(o->Count(), int(c.Names.size())) << c.File;
    for (int i = 0; i < o->Count(); ++i) {
      EXPECT_EQ(o->Item(i).StoredName, c.Names[size_t(i)]) << c.File;
      if (o->Item(i).StoredName == "sub/b.txt") {
        EXPECT_EQ(o->Item(i).UncompressedSize(), 780u) << c.File;
        EXPECT_EQ(o->Item(i).DataCrc, 0x15de5671u) << c.File;
      }
    }
  }
}

TEST(Directory, EmptyArchiveOfOnlyAnEndRecord) {
  // Only the 22-byte end record: no items, a directory starting at offset 0 and no spanning.
  auto o = Open(std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  EXPECT_EQ(o->Count(), 0);
  EXPECT_EQ(o->Directory().StubSize, 0);
  EXPECT_EQ(o->Directory().DirectoryStart, 0);
  EXPECT_EQ(o->Archive.SpanningMode(), smNone);
}

TEST(Directory, Zip64RecordsFromPythonZipfile) {
  TXanarc reader;
  // A fresh TXanarc has ZIP64 writing disabled, yet the fixture below must still read with its
  // ZIP64 records.
  ASSERT_EQ(reader.Zip64Mode, zmDisabled);  // reading honours ZIP64 whatever the setting
  auto o = Open(Fixture("python-zip64.zip"));
  EXPECT_TRUE(o->Directory().IsZip64);
  EXPECT_EQ(o->Directory().Zip64EndRecord.TotalEntries, 2u);
  ASSERT_EQ(o->Count(), 2);
  const TDirItem& b = o->Item(1);
  EXPECT_EQ(b.StoredName, "sub/b.txt");
  EXPECT_TRUE(b.HasZip64Field);
  // The 32-bit fields hold the saturated 0xFFFFFFFF, while the accessors return the ZIP64 values:
  // 17 packed bytes, 120 unpacked, local header at 63.
  EXPECT_EQ(b.PackedSize, 0xFFFFFFFFu);
  EXPECT_EQ(b.UncompressedSize(), 120u);
  EXPECT_EQ(b.CompressedSize(), 17u);
  EXPECT_EQ(b.HeaderOffset, 0xFFFFFFFFu);
  EXPECT_EQ(b.LocalHeaderOffset(), 63u);
  EXPECT_EQ(o->Directory().StubSize, 0);
}

TEST(Directory, Zip64ExtraTakesOnlyTheSaturatedFields) {
  test::ZipBuilder zip;
  test::ZipEntry& e = zip.Add("big.bin", "data", 0);
  e.OverrideSizes = true;
  e.CentralCrc = test::Crc("data");
  e.CentralPacked = 0xFFFFFFFF;
  e.CentralUnpacked = 4;
  // Extra record id 1 with 8 data bytes carries one 64-bit value; only the central packed size is
  // saturated, so that single value is taken as the packed size and the other ZIP64 fields stay 0.
  Put16(e.Extra, 1);
  Put16(e.Extra, 8);
  Put64(e.Extra, 4);
  auto o = Open(zip.Build());
  const TDirItem& item = o->Item(0);
  EXPECT_TRUE(item.HasZip64Field);
  EXPECT_EQ(item.Zip64PackedSize, 4u);
  EXPECT_EQ(item.Zip64UnpackedSize, 0u);
  EXPECT_EQ(item.Zip64HeaderOffset, 0u);
  EXPECT_EQ(item.CompressedSize(), 4u);
}

TEST(Directory, Zip64LocatorWithoutItsRecordIsError40) {
  test::ZipBuilder zip;
  zip.Add("a.txt", "alpha");
  auto [body, end] = SplitEnd(zip.Build());
  std::string locator;
  // The locator is 20 bytes: signature, 32-bit disk 0, 64-bit offset, 32-bit disk count 1.
  Put32(locator, SigZip64Locator);
  Put32(locator, 0);
  Put64(locator, 0);  // points at the local header, not at a ZIP64 end record
  Put32(locator, 1);
  test::TempDir dir;
  TXanarc x;
  x.FileName = dir.Write("z.zip", body + locator + end);
  EXPECT_EQ(NativeErrorOf([&] { x.OpenArchive(fmOpenRead | fmShareDenyWrite); }), 40);
  EXPECT_FALSE(x.IsOpen());
  // Thirty bytes precede the locator, too few for a ZIP64 end record, and this too must raise
  // native error 40 rather than read outside the file.
  x.FileName = dir.Write("tiny.zip", std::string(30, 'x') + locator + end);  // no room for a ZIP64 end record
  EXPECT_EQ(NativeErrorOf([&] { x.OpenArchive(fmOpenRead | fmShareDenyWrite); }), 40);
}

TEST(Directory, SaturatedDiskFieldsReadAsDiskZero) {
  test::ZipBuilder zip;
  zip.Add("a.txt", "alpha");
  std::string bytes = zip.Build();
  const size_t end = bytes.size() - 22;
  // Bytes 4 to 7 of the end record are its two 16-bit disk numbers, this disk and the directory's
  // start disk; 0xFFFF in both must read as disk 0 and the one item must still load.
  bytes[end + 4] = bytes[end + 5] = bytes[end + 6] = bytes[end + 7] = '\xFF';
  auto o = Open(bytes);
  EXPECT_EQ(o->Directory().EndRecord.ThisDisk, 0);
  EXPECT_EQ(o->Directory().EndRecord.DirStartDisk, 0);
  EXPECT_EQ(o->Count(), 1);
}

TEST(Directory, NameRules) {
  struct Case {
    const char* What;
    std::string Raw;
    bool Oem;
    uint16_t Flags;
    std::string Expected;
    uint16_t MadeBy = 20;
  };
#ifdef _WIN32
  // The converted text differs by platform: on Windows é is the single byte 0xE9, elsewhere its
  // two UTF-8 bytes.
  const std::string eAcute = "\xE9";
#else
  const std::string eAcute = "\xC3\xA9";
#endif
  const std::string longName(1200, 'n');
  for (const Case& c : {
           // The zero byte ends the stored name: nine raw bytes give "abcde", while NameLen still
           // reports all nine.
           Case{"zero byte", std::string("abcde\0fgh", 9), true, 0, "abcde"},
           Case{"backslashes", "dir\\sub\\f.txt", true, 0, "dir/sub/f.txt"},
           Case{"too long", longName, true, 0, std::string(999, 'n')},
           Case{"OEM 0x82", "caf\x82", true, 0, "caf" + eAcute},
           Case{"OEM off", "caf\x82", false, 0, "caf\x82"},
           Case{"UTF-8 flag", "caf\xC3\xA9", true, 0x0800, "caf" + eAcute},
           Case{"UTF-8 from Unix", "caf\xC3\xA9", true, 0, "caf" + eAcute, 0x031E},
           Case{"OEM from Unix", "caf\x82", true, 0, "caf" + eAcute, 0x031E},
       }) {
    test::ZipBuilder zip;
    test::ZipEntry& e = zip.Add(c.Raw, "x", 0);
    e.Flags = c.Flags;
    e.MadeBy = c.MadeBy;
    e.Comment = "after the name";
    // Each case adds an extra record of id 0x5455 with one data byte, a comment and a second item,
    // so a name that is cut, converted or ends early must not shift where the following fields are
    // read.
    Put16(e.Extra, 0x5455);
    Put16(e.Extra, 1);
    e.Extra += '\x01';
    zip.Add("next.txt", "y", 0);
    auto o = Open(zip.Build(), c.Oem);
    EXPECT_EQ(o->Item(0).StoredName, c.Expected) << c.What;
    // NameLen keeps the raw length even when StoredName was cut at 999 bytes or at a zero byte.
    EXPECT_EQ(o->Item(0).NameLen, c.Raw.size()) << c.What;
    // What follows the name is read from its own place.
    EXPECT_EQ(o->Item(0).ItemComment, "after the name") << c.What;
    ASSERT_EQ(o->Item(0).Extras.size(), 1u) << c.What;
    EXPECT_EQ(o->Item(0).Extras[0].FieldId, 0x5455) << c.What;
    EXPECT_EQ(o->Item(1).StoredName, "next.txt") << c.What;
  }
}

// ASCII names skip the platform's conversion: every byte value, under every rule, still reads as
// that conversion gives it.
TEST(Directory, NameRuleReadsEveryByteAsThePlatformConvertsIt) {
  using TConvert = std::string (*)(const std::string&);
  // With OEM names off and no UTF-8 flag the bytes are expected to pass through unchanged.
  const TConvert unchanged = [](const std::string& Text) { return Text; };
  struct Case {
    const char* What;
    bool Oem;
    uint16_t Flags;
    uint16_t MadeBy;
    TConvert Convert;
  };
  for (const Case& c : {
           Case{"OEM", true, 0, 20, OemToAnsi},
           Case{"OEM off", false, 0, 20, unchanged},
           Case{"UTF-8 flag", true, 0x0800, 20, Utf8ToAnsi},
           Case{"UTF-8 flag, OEM off", false, 0x0800, 20, Utf8ToAnsi},
           Case{"Unix, not UTF-8", true, 0, 0x031E, OemToAnsi},
       }) {
    // Byte 0 is left out because a zero byte ends the name; each other value sits between "a" and
    // "z" so a conversion that widens or drops it shows up.
    for (int b = 1; b < 256; ++b) {
      const std::string raw = std::string("a") + char(b) + "z";
      std::string expected = c.Convert(raw);
      // Backslashes become slashes under every rule, so the expected text gets the same
      // replacement.
      std::replace(expected.begin(), expected.end(), '\\', '/');
      TDirItem item;
      item.GeneralFlags = c.Flags;
      item.MadeByVersion = c.MadeBy;
      // SetEntryName is called on a bare TDirItem, without any archive, reading the flags and
      // made-by version set just above.
      SetEntryName(item, raw, c.Oem);
      EXPECT_EQ(item.StoredName, expected) << c.What << ", byte " << b;
    }
  }
}

TEST(Directory, UnicodePathExtraReplacesTheNameWhenItsCrcMatches) {
#ifdef _WIN32
  const std::string expected = "r\xE9sum\xE9.txt";
#else
  const std::string expected = "r\xC3\xA9sum\xC3\xA9.txt";
#endif
  const std::string raw = "r\x82sum\x82.txt";
  for (bool crcMatches : {true, false}) {
    test::ZipBuilder zip;
    test::ZipEntry& e = zip.Add(raw, "x", 0);
    const std::string utf8 = "r\xC3\xA9sum\xC3\xA9.txt";
    // Extra 0x7075 holds a version byte 1, the CRC-32 of the raw name and the UTF-8 name, so its
    // size is 5 + 12 = 17 bytes.
    Put16(e.Extra, 0x7075);
    Put16(e.Extra, uint32_t(5 + utf8.size()));
    e.Extra += '\x01';
    Put32(e.Extra, crcMatches ? test::Crc(raw) : test::Crc("other"));
    e.Extra += utf8;
    // OEM names are off so that, when the CRC does not match, the raw bytes come back unconverted
    // and the two outcomes cannot be confused.
    auto o = Open(zip.Build(), /*OemFileNames=*/false);
    EXPECT_EQ(o->Item(0).StoredName, crcMatches ? expected : raw) << crcMatches;
  }
}

TEST(Directory, ExtraRecordLongerThanItsFieldIsCut) {
  test::ZipBuilder zip;
  test::ZipEntry& e = zip.Add("a.txt", "alpha", 0);
  Put16(e.Extra, 0xCAFE);
  // The record is cut to the 10 bytes its field holds; the comment and the next item must still be
  // read from their own places.
  Put16(e.Extra, 100);  // announces 100 bytes, 10 follow
  e.Extra += "0123456789";
  e.Comment = "kept";
  zip.Add("b.txt", "beta", 0);
  auto o = Open(zip.Build());
  ASSERT_EQ(o->Item(0).Extras.size(), 1u);
  EXPECT_EQ(o->Item(0).Extras[0].FieldSize, 10);
  EXPECT_EQ(std::string(o->Item(0).Extras[0].FieldData.begin(), o->Item(0).Extras[0].FieldData.end()), "0123456789");
  EXPECT_EQ(o->Item(0).ItemComment, "kept");
  EXPECT_EQ(o->Item(1).StoredName, "b.txt");
}

TEST(Directory, ExtraFieldEndingInAPartialHeaderStaysInsideTheEntry) {
  test::ZipBuilder zip;
  test::ZipEntry& e = zip.Add("a.txt", "alpha", 0);
  Put16(e.Extra, 0xCAFE);
  Put16(e.Extra, 2);
  e.Extra += "ab";
  // These two trailing bytes cannot start another record header, so they are dropped without
  // reading past the extra field.
  e.Extra += "zz";  // two bytes, not enough for another record header
  e.Comment = "kept";
  zip.Add("b.txt", "beta", 0);
  auto o = Open(zip.Build());
  ASSERT_EQ(o->Item(0).Extras.size(), 1u);
  EXPECT_EQ(o->Item(0).ItemComment, "kept");
  EXPECT_EQ(o->Item(1).StoredName, "b.txt");
}

// Entries of every size, long names and comments among them, cross the reader's buffer borders
// at every field; each entry keeps its own name, extra record and comment.
TEST(Directory, EntriesAcrossReadBufferBordersKeepTheirOwnFields) {
  test::ZipBuilder zip;
  const int count = 400;
  auto nameOf = [](int i) {
    // Name lengths run 1 + (i * 337) % 1300; for i = 3 that is 1012, beyond the 999-byte cut, and
    // for i = 0 it is 1, which the prefix "0_" already exceeds, so no letters are added.
    const size_t length = size_t(1 + (i * 337) % 1300);  // some beyond the 999-byte cut
    std::string name = std::to_string(i) + "_";
    name += std::string(length > name.size() ? length - name.size() : 0, char('a' + i % 26));
    return name;
  };
  for (int i = 0; i < count; ++i) {
    test::ZipEntry& e = zip.Add(nameOf(i), "", 0);
    // Comment lengths run (i * 71) % 500, and every third item gets an extra record of i % 40
    // bytes, each byte equal to char(i).
    e.Comment = std::string(size_t((i * 71) % 500), char('A' + i % 26));
    if (i % 3 == 0) {
      Put16(e.Extra, 0xCAFE);
      Put16(e.Extra, uint32_t(i % 40));
      e.Extra += std::string(size_t(i % 40), char(i));
    }
  }
  auto o = Open(zip.Build());
  ASSERT_EQ(o->Count(), count);
  for (int i = 0; i < count; ++i) {
    const TDirItem& item = o->Item(i);
    // Names over 999 bytes come back cut to their first 999.
    EXPECT_EQ(item.StoredName, nameOf(i).substr(0, 999)) << i;
    EXPECT_EQ(item.ItemComment, zip.Entries[size_t(i)].Comment) << i;
    ASSERT_EQ(item.Extras.size(), i % 3 == 0 ? 1u : 0u) << i;
    if (i % 3 != 0) continue;
    const std::vector<uint8_t>& data = item.Extras[0].FieldData;
    EXPECT_EQ(std::string(data.begin(), data.end()), std::string(size_t(i % 40), char(i))) << i;
  }
}

TEST(Directory, DirectoryRunningPastTheEndIsAReadError) {
  struct Case {
    const char* What;
    uint16_t Count;
    uint32_t DirSize;  // 0: as built
  };
  for (const Case& c :
       {Case{"huge entry count", 0xFFFF, 0}, Case{"huge directory size", 2, 0x7FFFFFF0},
        Case{"huge count starting before the file", 0xFFFF, 0xFFFFFFF0}, Case{"one entry too many", 3, 0}}) {
    test::ZipBuilder zip;
    zip.Add("a.txt", "alpha");
    zip.Add("b.txt", "beta");
    std::string bytes = zip.Build();
    std::string count, size;
    Put16(count, c.Count);
    // The total entry count sits 12 bytes from the end and the directory size 10 bytes from the
    // end; the per-disk count is left as built.
    bytes.replace(bytes.size() - 12, 2, count);
    Put32(size, c.DirSize);
    if (c.DirSize) bytes.replace(bytes.size() - 10, 4, size);
    test::TempDir dir;
    TXanarc x;
    x.FileName = dir.Write("z.zip", bytes);
    EXPECT_THROW(x.OpenArchive(fmOpenRead | fmShareDenyWrite), EReadError) << c.What;
    EXPECT_FALSE(x.IsOpen()) << c.What;
    // A count the file cannot hold does not allocate for it.
    ASSERT_NE(x.Directory(), nullptr);
    // Whatever count was claimed, the array stays within its first growth step of 1000.
    EXPECT_LE(x.Directory()->Items.Capacity(), 1000) << c.What;
  }
}

TEST(Directory, TruncatedEntryIsAReadError) {
  test::ZipBuilder zip;
  zip.Add("a.txt", "alpha").Comment = "a comment";
  std::string bytes = zip.Build();
  // Central entry's comment length claims more than the directory holds.
  const size_t central = bytes.find(std::string("PK\x01\x02", 4));
  // Byte 32 of a central entry is the low byte of its comment length; 0x7F claims 127 bytes where
  // the comment holds 9.
  bytes[central + 32] = '\x7F';
  test::TempDir dir;
  TXanarc x;
  x.FileName = dir.Write("z.zip", bytes);
  EXPECT_THROW(x.OpenArchive(fmOpenRead | fmShareDenyWrite), EReadError);
  EXPECT_FALSE(x.IsOpen());
}

// Capacity grows in steps 1000, 2000, 4000 (totals 1000, 3000, 7000); a request past the next step
// is allocated exactly, later steps are 10000, shrinking keeps capacity and a count of 0 frees it.
TEST(DirArray, GrowthRule) {
  TXADirArray a;
  a.SetCount(1);
  EXPECT_EQ(a.Capacity(), 1000);
  a.SetCount(1001);
  EXPECT_EQ(a.Capacity(), 3000);
  a.SetCount(3001);
  EXPECT_EQ(a.Capacity(), 7000);
  a.SetCount(20000);  // beyond what the next step gives: allocated exactly
  EXPECT_EQ(a.Capacity(), 20000);
  a.SetCount(20001);
  EXPECT_EQ(a.Capacity(), 30000);
  a.SetCount(30001);
  EXPECT_EQ(a.Capacity(), 40000);  // the step stays at its maximum
  EXPECT_EQ(a.GrowStep(), TXADirArray::MaxGrowStep);
  a.SetCount(5);
  EXPECT_EQ(a.Capacity(), 40000);
  EXPECT_EQ(a.Count(), 5);
  a.SetCount(0);
  EXPECT_EQ(a.Capacity(), 0);
  EXPECT_EQ(a.Count(), 0);
}

// Past a few megabytes the slots come from whole pages: the items written before the array moved
// there keep their fields, and the new slots start cleared.
TEST(DirArray, ItemsKeepTheirFieldsWhenTheArrayMovesToPages) {
  TXADirArray a;
  a.SetCount(1000);
  for (int32_t i = 0; i < a.Count(); ++i) {
    a.ItemPtr(i).StoredName = "folder/item" + std::to_string(i) + ".txt";
    a.ItemPtr(i).HeaderOffset = uint32_t(i) * 7;
  }
  // Growing from 1000 to 40000 items takes the storage past LargeBytes into whole pages; the first
  // 1000 items must keep their values and all later slots start default.
  a.SetCount(40000);
  ASSERT_GE(size_t(a.Capacity()) * sizeof(TDirItem), TPageAllocator<TDirItem>::LargeBytes);
  for (const int32_t i : {0, 1, 500, 999}) {
    EXPECT_EQ(a.ItemPtr(i).StoredName, "folder/item" + std::to_string(i) + ".txt");
    EXPECT_EQ(a.ItemPtr(i).HeaderOffset, uint32_t(i) * 7);
  }
  for (const int32_t i : {1000, 20000, 39999}) {
    EXPECT_EQ(a.ItemPtr(i).StoredName, "") << i;
    EXPECT_EQ(a.ItemPtr(i).HeaderOffset, 0u) << i;
    EXPECT_TRUE(a.ItemPtr(i).Extras.empty()) << i;
  }
  // The last slot gets a 100-character name before SetCount(0) releases the pages and sets
  // capacity to 0.
  a.ItemPtr(39999).StoredName = std::string(100, 'n');
  a.SetCount(0);
  EXPECT_EQ(a.Capacity(), 0);
}

TEST(DirArray, IndexErrors) {
  TXADirArray a;
  a.SetCount(2);
  TDirItem item;
  struct Case {
    int Native;
    std::function<void()> Action;
  };
  // Each operation has its own native code: SetItem 1, GetItem 2, ItemPtr 3, Delete 4; index 2 is
  // one past the end of two items, -1 is below the start.
  for (const Case& c :
       {Case{2, [&] { a.GetItem(2, item); }}, Case{2, [&] { a.GetItem(-1, item); }}, Case{3, [&] { a.ItemPtr(-1); }},
        Case{3, [&] { a.ItemPtr(2); }}, Case{1, [&] { a.SetItem(2, item); }}, Case{4, [&] { a.Delete(2); }},
        Case{4, [&] { a.Delete(-1); }}}) {
    try {
      c.Action();
      ADD_FAILURE() << "no error for " << c.Native;
    } catch (const EXAException& e) {
      EXPECT_EQ(e.NativeError, c.Native);
      EXPECT_EQ(e.ErrorCode, 1);
      // rfind at position 0 tests the message prefix, so no component name may come before it.
      EXPECT_EQ(std::string(e.what()).rfind("Index out of bounds", 0), 0u);  // no component name
    }
  }
}

TEST(DirArray, ItemsCopyDeleteAndSelection) {
  TXADirArray a;
  a.SetCount(3);
  for (int i = 0; i < 3; ++i) {
    a.ItemPtr(i).StoredName = std::string(1, char('a' + i));
    a.ItemPtr(i).Selected = true;
  }
  TExtraField extra;
  extra.FieldId = 7;
  extra.FieldData = {1, 2, 3};
  a.ItemPtr(1).Extras.push_back(extra);
  TDirItem copy;
  // GetItem fills a separate TDirItem, extras included.
  a.GetItem(1, copy);
  EXPECT_EQ(copy.StoredName, "b");
  EXPECT_EQ(copy.Extras.at(0).FieldData.size(), 3u);
  // Deleting item 0 moves the later items down one slot with their extra records.
  a.Delete(0);
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(a.ItemPtr(0).StoredName, "b");
  EXPECT_EQ(a.ItemPtr(0).Extras.size(), 1u);
  EXPECT_EQ(a.ItemPtr(1).StoredName, "c");
  a.SetItem(1, copy);
  EXPECT_EQ(a.ItemPtr(1).StoredName, "b");
  a.ClearSelection();
  EXPECT_FALSE(a.ItemPtr(0).Selected || a.ItemPtr(1).Selected);
  TXADirArray b;
  b.AssignItems(a);
  EXPECT_EQ(b.Count(), 2);
  EXPECT_EQ(b.ItemPtr(1).Extras.at(0).FieldId, 7);
  a.Clear();
  EXPECT_EQ(a.Count(), 0);
  // Clear drops the items but keeps the storage, so capacity stays at least 3.
  EXPECT_GE(a.Capacity(), 3);
}

}  // namespace
