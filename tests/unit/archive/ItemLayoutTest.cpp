// Where items lie in the file: unusual but valid layouts extract, overlapping items do not.
#include <functional>
#include <random>

#include "platform/NullStream.h"
#include "archive/XAExcept.h"
#include "platform/CodePage.h"
#include "support/ExtractFixture.h"
#include "support/Tree.h"

namespace {

using test::ExtractFixture;

class ItemLayout : public ExtractFixture {
protected:
  // Extracts everything, answering every failure with Ignore.
  void ExtractAll(const test::ZipBuilder& Zip) {
    Open(Zip);
    RecordFailures(fxaIgnore);
    Extract();
    Archiver.CloseArchive();
  }
  // Decodes every item as `test` does; the names of those that fail.
  std::vector<std::string> TestAll(const std::string& Bytes) {
    Archiver.FileName = Tmp.Write("test.zip", Bytes);
    Archiver.OpenArchive(fmOpenRead | fmShareDenyWrite);
    std::vector<std::string> failed;
    for (int32_t i = 0; i < Archiver.Directory()->Items.Count(); ++i) {
      TNullStream nowhere;
      bool intact = false;
      try {
        intact = Archiver.DecodeItem(i, nowhere).Ok();
      } catch (const EXAException&) {
      }
      if (!intact) failed.push_back(Archiver.Directory()->Items.ItemPtr(i).StoredName);
    }
    Archiver.CloseArchive();
    return failed;
  }
};

std::string RandomBytes(size_t Count, unsigned Seed) {
  std::mt19937 gen(Seed);
  std::string s(Count, '\0');
  for (char& c : s) c = char(gen());
  return s;
}

// Local bytes of a one-item archive: its local header and data, ready to be quoted elsewhere.
std::string LocalPart(const test::ZipEntry& Entry) {
  test::ZipBuilder one;
  one.Entries.push_back(Entry);
  return one.Build().substr(0, 30 + Entry.Name.size() + test::ZipBuilder::PackedOf(Entry).size());
}

TEST_F(ItemLayout, ValidLayoutsExtractCompletely) {
  enum TStub { NoStub, RelativeOffsets, AbsoluteOffsets };
  struct Case {
    const char* What;
    TStub Stub;
    bool Streamed;
    bool DescriptorSignature;
    bool Zip64;
    std::vector<size_t> CentralOrder;
    bool LocalZip64Sizes = false;
  };
  const Case cases[] = {
      {"plain", NoStub, false, true, false, {}},
      {"empty item listed first", NoStub, false, true, false, {3, 0, 1, 2}},
      {"folder listed first", NoStub, false, true, false, {2, 1, 3, 0}},
      {"streamed", NoStub, true, true, false, {}},
      {"streamed behind a stub", RelativeOffsets, true, true, false, {}},
      {"streamed without descriptor signatures behind a stub", RelativeOffsets, true, false, false, {}},
      {"other order behind a stub", RelativeOffsets, false, true, false, {3, 2, 0, 1}},
      {"ZIP64", NoStub, false, true, true, {}},
      {"ZIP64 behind a stub", RelativeOffsets, false, true, true, {}},
      {"ZIP64 with absolute offsets behind a stub", AbsoluteOffsets, false, true, true, {}},
      {"ZIP64 local sizes", NoStub, false, true, false, {}, true},
      {"ZIP64 local sizes behind a stub", RelativeOffsets, false, true, false, {}, true},
      {"ZIP64 local sizes with absolute offsets behind a stub", AbsoluteOffsets, false, true, false, {}, true},
      {"ZIP64 records and local sizes behind a stub", RelativeOffsets, false, true, true, {}, true},
      {"streamed with ZIP64 local sizes and descriptors", NoStub, true, true, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    test::ZipBuilder zip;
    zip.Add("a.txt", std::string(5000, 'a'));
    zip.Add("b.txt", "bravo", 0);
    zip.Add("d/", "", 0).ExternalAttr = faDirectory;
    zip.Add("empty.txt", "", 0);
    if (c.Stub != NoStub) zip.Prefix = "MZ" + std::string(2998, 's');
    zip.OffsetsRelativeToPrefix = c.Stub == RelativeOffsets;
    for (test::ZipEntry& e : zip.Entries) {
      e.Streamed = c.Streamed;
      e.DescriptorSignature = c.DescriptorSignature;
      e.LocalZip64Sizes = c.LocalZip64Sizes;
    }
    zip.Zip64 = c.Zip64;
    zip.CentralOrder = c.CentralOrder;
    EXPECT_EQ(TestAll(zip.Build()), std::vector<std::string>{});
    ExtractAll(zip);
    EXPECT_EQ(Events, std::vector<std::string>{});
    EXPECT_EQ(Read(Out("a.txt")), std::string(5000, 'a'));
    EXPECT_EQ(Read(Out("b.txt")), "bravo");
    EXPECT_TRUE(DirectoryExists(Out("d")));
    EXPECT_TRUE(FileExists(Out("empty.txt")));
    Events.clear();
    std::filesystem::remove_all(Base);
  }
}

// Zip bombs: entries sharing one local header, and items whose data quote the next items.
TEST_F(ItemLayout, OverlappingItemsAreRefusedAsCorrupt) {
  struct Case {
    const char* What;
    std::function<test::ZipBuilder()> Build;
    std::vector<std::string> Refused;
    std::vector<std::string> Extracted;
  };
  const std::string kernel(100000, 'z');
  const uint32_t FineSize = 30 + 8 + 4;  // fine.txt's local header and data
  const Case cases[] = {
      {"entries sharing one local header",
       [&] {
         test::ZipBuilder z;
         z.Add("fine.txt", "fine", 0);
         for (const char* name : {"k1", "k2", "k3"}) {
           test::ZipEntry& k = z.Add(name, kernel);
           k.OverrideOffset = true;
           k.CentralOffset = FineSize;  // k1's local header
         }
         return z;
       },
       {"k1", "k2", "k3"},
       {"fine.txt"}},
      {"data quoting the next item",
       [&] {
         test::ZipEntry inner;
         inner.Name = "inner";
         inner.Data = kernel;
         inner.Method = 8;
         test::ZipBuilder z;
         z.Add("fine.txt", "fine", 0);
         z.Add("outer", LocalPart(inner), 0);
         test::ZipEntry& quoted = z.Add("inner", kernel);
         quoted.OverrideOffset = true;
         quoted.CentralOffset = FineSize + 30 + 5;  // where outer's data begin
         return z;
       },
       {"outer", "inner"},
       {"fine.txt"}},
      {"local header inside the central directory",
       [&] {
         test::ZipEntry planted;
         planted.Name = "p";
         planted.Data = "planted";
         planted.Time = 0x1234;  // unlike p's own local header
         test::ZipBuilder z;
         z.Add("fine.txt", "fine", 0);
         test::ZipEntry& p = z.Add("p", "planted", 0);
         p.Comment = LocalPart(planted);
         p.OverrideOffset = true;
         const std::string plain = z.Build();
         p.CentralOffset = uint32_t(plain.find(p.Comment));
         return z;
       },
       {"p"},
       {"fine.txt"}},
      {"entries on claimed disks that all are this one file",
       [&] {
         test::ZipBuilder z;
         z.ThisDisk = 1;
         z.Add("k0", kernel);
         for (uint16_t disk : {1, 2, 3}) {
           test::ZipEntry& k = z.Add("k" + std::to_string(disk), kernel);
           k.OverrideOffset = true;
           k.CentralOffset = 0;  // k0's local header
           k.StartDisk = disk;
         }
         return z;
       },
       {"k0", "k2", "k3"},
       {"k1"}},  // on the disk whose file holds the directory
      {"folders by attribute alone sharing one item's data",
       [&] {
         test::ZipBuilder z;
         z.Add("fine.txt", "fine", 0);
         z.Add("k", kernel);
         for (const char* name : {"f1", "f2", "f3"}) {
           test::ZipEntry& f = z.Add(name, kernel);
           f.ExternalAttr = faDirectory;
           f.OverrideOffset = true;
           f.CentralOffset = FineSize;  // k's local header
         }
         return z;
       },
       {"k", "f1", "f2", "f3"},
       {"fine.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(TestAll(c.Build().Build()), c.Refused);
    ExtractAll(c.Build());
    std::vector<std::string> expected;
    for (const std::string& name : c.Refused) expected.push_back("failure " + name + " 8");
    EXPECT_EQ(Events, expected);
    for (const std::string& name : c.Refused) EXPECT_FALSE(FileExists(Out(name))) << name;
    for (const std::string& name : c.Extracted) EXPECT_TRUE(FileExists(Out(name))) << name;
    Events.clear();
    std::filesystem::remove_all(Base);
  }
}

// cat stub.exe a.zip: whatever bytes the stub holds and however long it is, every item of the
// archive behind it reads, folders and empty items among them.
TEST_F(ItemLayout, ArchivesBehindRandomStubsReadWhole) {
  const std::string infozip = test::TempDir::Read(test::SourceDir() + "/tests/fixtures/archive/infozip-comment.zip");
  test::ZipBuilder built;  // a folder and an empty item lie before the first data
  built.Add("d/", "", 0).ExternalAttr = faDirectory;
  built.Add("empty.txt", "", 0);
  built.Add("a.txt", std::string(3000, 'a'));
  built.Add("d/b.txt", "bravo", 0);
  for (test::ZipEntry& e : built.Entries) e.MadeBy = 0x031E;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const size_t length = seed % 2 ? seed % 97 + 1 : (seed * 7919) % 20000 + 1;
    const std::string stub = RandomBytes(length, seed);
    EXPECT_EQ(TestAll(stub + infozip), std::vector<std::string>{});
    EXPECT_EQ(TestAll(stub + built.Build()), std::vector<std::string>{});
  }
}

// An entry that is a folder only by its attribute (no slash ends its name) but carries data is
// a file: it is written, and it counts in the overlap check. One without data is a folder.
TEST_F(ItemLayout, FolderByAttributeAloneIsAFileWhenItCarriesData) {
  test::ZipBuilder zip;
  zip.Add("data", "payload").ExternalAttr = faDirectory;
  zip.Add("folder", "", 0).ExternalAttr = faDirectory;
  ExtractAll(zip);
  EXPECT_EQ(Events, std::vector<std::string>{});
  EXPECT_EQ(Read(Out("data")), "payload");
  EXPECT_FALSE(FileExists(Out("folder")));
}

// A rebuilt directory (the end record lost) writes what the intact one writes: empty files stay
// files, items with ZIP64 local sizes stay, names flagged UTF-8 or carried by a Unicode Path
// record read alike, and a stored archive inside an item is that item, not items of its own.
TEST_F(ItemLayout, RebuiltDirectoryWritesWhatTheIntactOneWrites) {
  test::ZipBuilder inner;
  inner.Add("plugin.dll", std::string(2000, 'p'), 0);
  inner.Add("readme.txt", "inner readme");
  const std::string bundle = inner.Build();
  const std::string utf8Name = "docs/\xC3\xA9t\xC3\xA9.txt";
  std::string unicodePath;  // Info-ZIP's record for a name stored in another code page
  test::Put16(unicodePath, 0x7075);
  test::Put16(unicodePath, uint16_t(5 + utf8Name.size()));
  unicodePath += char(1);
  test::Put32(unicodePath, test::Crc("docs/\x82t\x82.txt"));
  unicodePath += "docs/\xC3\xA9t\xC3\xA9.bin";

  test::ZipBuilder zip;
  zip.Add("a.txt", "alpha");
  zip.Add("plugins/bundle.zip", bundle, 0);
  zip.Add("empty.txt", "", 0);
  zip.Add("dir/", "", 0).ExternalAttr = faDirectory;
  zip.Add(utf8Name, "flagged").Flags = 0x0800;
  test::ZipEntry& oem = zip.Add("docs/\x82t\x82.txt", "unicode path", 0);
  oem.Extra = unicodePath;
  oem.LocalExtra = unicodePath;
  zip.Add("big64.bin", std::string(4000, 'q')).LocalZip64Sizes = true;
  const std::vector<std::pair<std::string, std::string>> expected = {{"a.txt", "alpha"},
                                                                     {"empty.txt", ""},
                                                                     {utf8Name, "flagged"},
                                                                     {"docs/\xC3\xA9t\xC3\xA9.bin", "unicode path"},
                                                                     {"big64.bin", std::string(4000, 'q')},
                                                                     {"plugins/bundle.zip", bundle}};
  const std::string intact = zip.Build();
  const size_t directory = intact.find(std::string("PK\x01\x02", 4), intact.find(bundle) + bundle.size());
  for (const std::string& bytes : {intact, intact + "appended", intact.substr(0, directory)}) {
    SCOPED_TRACE(bytes.size());
    Archiver.FileName = Tmp.Write("test.zip", bytes);
    Archiver.OpenArchive(fmOpenRead | fmShareDenyWrite);
    Archiver.BaseDir = Base;
    EXPECT_EQ(Archiver.Directory()->Items.Count(), 7);
    RecordFailures(fxaIgnore);
    Extract();
    Archiver.CloseArchive();
    EXPECT_EQ(Events, std::vector<std::string>{});
    for (const auto& [name, data] : expected) EXPECT_EQ(Read(Out(Utf8ToAnsi(name))), data) << name;
    EXPECT_TRUE(DirectoryExists(Out("dir")));
    EXPECT_FALSE(FileExists(Out("plugin.dll")));
    Events.clear();
    std::filesystem::remove_all(Base);
  }
}

}  // namespace
