// Where items lie in the file: unusual but valid layouts extract, overlapping items do not.
#include <functional>

#include "archive/XAExcept.h"
#include "support/ExtractFixture.h"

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
};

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
    }
    zip.Zip64 = c.Zip64;
    zip.CentralOrder = c.CentralOrder;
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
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

}  // namespace
