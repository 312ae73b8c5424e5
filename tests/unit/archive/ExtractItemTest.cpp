// One item on disk: folders, overwrite decisions, times, attributes and unsafe names.
#include "archive/XAExcept.h"
#include "support/ExtractFixture.h"

namespace {

using test::ExtractFixture;
namespace fs = std::filesystem;

class ExtractItem : public ExtractFixture {};

// Reads the read-only bit from the file's attributes.
bool IsReadOnly(const std::string& Path) { return (FileGetAttr(Path) & faReadOnly) != 0; }

// Entries of a folder, to show that no temporary file is left behind.
std::vector<std::string> Listing(const std::string& Folder) {
  // Sorted so comparisons do not depend on directory iteration order, which the standard library
  // leaves unspecified.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ExtractItem, FolderItemsAndCreateDirs) {
  // Both CreateDirs settings run in one test. Base is rebuilt each pass because the first pass
  // leaves docs behind.
  for (bool createDirs : {true, false}) {
    SCOPED_TRACE(createDirs);
    fs::remove_all(Base);
    fs::create_directories(Base);  // without CreateDirs even the base folder must exist
    test::ZipBuilder zip;
    // The folder entry carries only the directory attribute and no data. With CreateDirs off it
    // produces nothing, and docs/a.txt lands directly in Base as a.txt.
    zip.Add("docs/", "", 0).ExternalAttr = faDirectory;
    zip.Add("docs/a.txt", "text");
    Open(zip);
    Archiver.Options.CreateDirs = createDirs;
    Extract();
    if (createDirs) {
      EXPECT_EQ(Listing(Base), (std::vector<std::string>{"docs"}));
      EXPECT_EQ(Read(Out("docs/a.txt")), "text");
    } else {
      EXPECT_EQ(Listing(Base), (std::vector<std::string>{"a.txt"}));
      EXPECT_EQ(Read(Out("a.txt")), "text");
    }
    Archiver.CloseArchive();
  }
}

TEST_F(ExtractItem, FlattenedNamesLeaveTheLaterItem) {
  test::ZipBuilder zip;
  zip.Add("a/x.txt", "first");
  zip.Add("b/x.txt", "second");
  Open(zip);
  // With CreateDirs off, both items map to Base/x.txt. The second one written replaces the first,
  // leaving a single file.
  fs::create_directories(Base);
  Archiver.Options.CreateDirs = false;
  Extract();
  EXPECT_EQ(Listing(Base), (std::vector<std::string>{"x.txt"}));
  EXPECT_EQ(Read(Out("x.txt")), "second");
}

TEST_F(ExtractItem, ReadOnlyDestination) {
  struct Case {
    bool ReplaceReadOnly;
    TXAOverwriteMode Mode;
    bool Replaced;
  };
  // Only ReplaceReadOnly together with omAlways replaces the read-only file. With ReplaceReadOnly
  // off, omPrompt asks nothing (Texts stays empty) and omAlways alone does not replace it. The
  // file is read-only afterwards in every case, because it was kept or because the item's
  // attributes include faReadOnly.
  for (const Case c : {Case{true, omAlways, true}, Case{false, omPrompt, false}, Case{false, omAlways, false}}) {
    SCOPED_TRACE(c.ReplaceReadOnly);
    const std::string path = Existing("r.txt", "old");
    FileSetAttr(path, faReadOnly);
    test::ZipBuilder zip;
    zip.Add("r.txt", "new").ExternalAttr = faArchive | faReadOnly;
    Open(zip);
    Archiver.Options.ReplaceReadOnly = c.ReplaceReadOnly;
    Archiver.Options.OverwriteMode = c.Mode;
    Extract();
    EXPECT_EQ(Read(path), c.Replaced ? "new" : "old");
    EXPECT_TRUE(IsReadOnly(path));
    EXPECT_TRUE(Dialogs.Texts.empty());
    Archiver.CloseArchive();
    // The read-only bit is cleared before DeleteFile so the next case can create r.txt again.
    FileSetAttr(path, faArchive);
    DeleteFile(path);
  }
}

TEST_F(ExtractItem, TimeModesCompareTheExistingFileAge) {
  const uint16_t itemTime = 0x6000;  // 12:00:00
  struct Case {
    TXAOverwriteMode Mode;
    uint16_t ExistingTime;
    bool Replaced;
  };
  // The existing file gets the builder's default date 0x5A21 (see FileTimeIsTheItemsDosTime), so
  // only the time word differs: 0x5800 sorts before the item's 0x6000 and 0x6800 after it.
  // omIfNewer replaces only an older existing file, omIfOlder only a newer one, and equal times
  // replace under neither.
  const Case cases[] = {{omIfNewer, itemTime, false}, {omIfNewer, 0x5800, true}, {omIfNewer, 0x6800, false},
                        {omIfOlder, itemTime, false}, {omIfOlder, 0x6800, true}, {omIfOlder, 0x5800, false},
                        {omNever, 0x5800, false},     {omAlways, 0x6800, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Mode) << " " << std::hex << c.ExistingTime);
    const std::string path = Existing("t.txt", "old");
    // FileSetDate takes a packed DOS date-time, with the date word in the high 16 bits and the
    // time word in the low 16.
    ASSERT_TRUE(FileSetDate(path, int32_t(0x5A21u << 16 | c.ExistingTime)));
    test::ZipBuilder zip;
    zip.Add("t.txt", "new").Time = itemTime;
    Open(zip);
    Archiver.Options.OverwriteMode = c.Mode;
    Extract();
    EXPECT_EQ(Read(path), c.Replaced ? "new" : "old");
    Archiver.CloseArchive();
  }
}

TEST_F(ExtractItem, OverwriteQuestionAnswers) {
  struct Case {
    std::deque<TModalResult> Answers;
    size_t Questions;
    std::vector<bool> Replaced;
    TXAOverwriteMode ModeAfter;
  };
  // NoToAll and YesToAll are asked once and then stored in Options.OverwriteMode as omNever or
  // omAlways, which answer the remaining items without a dialog. Single answers leave omPrompt and
  // ask for each item, and mrNone keeps the old file like mrNo.
  const Case cases[] = {{{mrNoToAll}, 1, {false, false, false}, omNever},
                        {{mrYesToAll}, 1, {true, true, true}, omAlways},
                        {{mrYes, mrNo, mrNone}, 3, {true, false, false}, omPrompt}};
  const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Questions);
    test::ZipBuilder zip;
    for (const std::string& name : names) {
      Existing(name, "old");
      zip.Add(name, "new");
    }
    Open(zip);
    // Reset for every case because a ToAll answer in the previous case rewrote OverwriteMode.
    Archiver.Options.OverwriteMode = omPrompt;
    Dialogs.Texts.clear();
    Dialogs.Asked.clear();
    Dialogs.Answers = c.Answers;
    Extract();
    ASSERT_EQ(Dialogs.Texts.size(), c.Questions);
    // The first question is always about a.txt because items are asked in archive order.
    EXPECT_EQ(Dialogs.Texts[0], "Overwrite file \"" + Out("a.txt") + "\" with \"a.txt\"");
    EXPECT_EQ(Dialogs.Asked[0], (TMsgDlgButtons{mbYes, mbNo, mbNoToAll, mbYesToAll}));
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Read(Out(names[i])), c.Replaced[i] ? "new" : "old") << i;
    EXPECT_EQ(Archiver.Options.OverwriteMode, c.ModeAfter);
    Archiver.CloseArchive();
  }
}

TEST_F(ExtractItem, ConfirmOverwriteHandlerRedirectsTheFile) {
  const std::string original = Existing("a.txt", "old");
  const std::string elsewhere = Tmp.Path("elsewhere.txt");
  test::ZipBuilder zip;
  zip.Add("a.txt", "new");
  Open(zip);
  Archiver.Options.OverwriteMode = omPrompt;
  std::string source, dest;
  // The handler sees Confirm false on entry and Dest as the existing file's path. Setting Dest
  // redirects the write, so the original stays "old" and the new content lands in elsewhere.txt.
  Archiver.OnConfirmOverwrite = [&](TObject*, const std::string& Source, std::string& Dest, bool& Confirm) {
    source = Source;
    dest = Dest;
    EXPECT_FALSE(Confirm);
    Dest = elsewhere;
    Confirm = true;
  };
  Extract();
  EXPECT_EQ(source, "a.txt");
  EXPECT_EQ(dest, original);
  EXPECT_EQ(Read(original), "old");
  EXPECT_EQ(Read(elsewhere), "new");
}

TEST_F(ExtractItem, ExtractFileHandlerGivesItsOwnPathAndAttributes) {
  const std::string target = Tmp.Path("handler") + PathDelim + "x.txt";
  test::ZipBuilder zip;
  zip.Add("sub/a.txt", "one").ExternalAttr = faArchive | faReadOnly | faHidden;
  zip.Add("b.txt", "two").ExternalAttr = faArchive | faReadOnly | faHidden;
  Open(zip);
  // OnExtractFile may rewrite both the output path and the attributes. The folder item is sent
  // outside Base and keeps its item attributes. b.txt gets attribute 0, which clears read-only and
  // hidden. The name is compared through N because the handler receives it in that form.
  Archiver.OnExtractFile = [&](TObject*, std::string& FileName, uint32_t& FileAttr, const std::string&) {
    if (FileName == N("sub/a.txt"))
      FileName = target;
    else
      FileAttr = 0;
  };
  Extract();
  EXPECT_EQ(Read(target), "one");
  EXPECT_TRUE(IsReadOnly(target));
  // Once redirected, nothing is written at the item's own path.
  EXPECT_FALSE(FileExists(Out("sub/a.txt")));
  EXPECT_EQ(Read(Out("b.txt")), "two");
  // Wine reports the archive bit on every file, so only the others can show the change.
  EXPECT_EQ(FileGetAttr(Out("b.txt")) & (faReadOnly | faHidden | faSysFile), 0u);
  // The attribute is cleared so that the temporary folder's removal can delete the read-only
  // target.
  FileSetAttr(target, 0);
}

TEST_F(ExtractItem, FileTimeIsTheItemsDosTime) {
  test::ZipBuilder zip;
  test::ZipEntry& a = zip.Add("a.txt", "one");
  a.Date = 0x4A8F;  // 2017-04-15
  a.Time = 0x7B2D;  // 15:25:26
  zip.Add("b.txt", "two");
  Open(zip);
  Extract();
  // FileAge returns the packed DOS date-time, which equals the item's Date << 16 | Time. b.txt
  // shows the builder's default stamp.
  EXPECT_EQ(FileAge(Out("a.txt")), int32_t(0x4A8F7B2D));
  EXPECT_EQ(FileAge(Out("b.txt")), int32_t(0x5A216000));
}

TEST_F(ExtractItem, FailedOrCancelledItemLeavesTheOldFileIntact) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    const std::string path = Existing("a.txt", "old");
    test::ZipBuilder zip;
    test::ZipEntry& e = zip.Add("a.txt", "new content");
    // In the failing pass, the central record carries a wrong CRC with correct sizes. In the
    // cancelling pass the item is intact and is cancelled in its process phase. Either way the old
    // a.txt must keep its content and no temporary file may remain beside it.
    if (!cancel) {
      e.OverrideSizes = true;
      e.CentralCrc = 0xDEADBEEF;
      e.CentralPacked = uint32_t(test::ZipBuilder::PackedOf(e).size());
      e.CentralUnpacked = uint32_t(e.Data.size());
    }
    Open(zip);
    RecordFailures(fxaIgnore);
    Archiver.OnFileProgress = [&](TObject*, const std::string&, double, TXAProcessOperation, TXAProgressPhase Phase,
                                  bool& Cancel) { Cancel = cancel && Phase == ppProcess; };
    Extract();
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Listing(Base), (std::vector<std::string>{"a.txt"}));
    // Only the failing pass records a failure event; a cancel is not reported as a failure.
    EXPECT_EQ(Events.size(), cancel ? 0u : 1u);
    Events.clear();
    Archiver.CloseArchive();
  }
}

// A cut download of a streamed archive: the item cut inside its data, whose sizes are lost,
// fails and the installed file stays as it was.
TEST_F(ExtractItem, StreamedItemCutInsideItsDataLeavesTheOldFile) {
  const std::string path = Existing("velanto.exe", "installed program");
  test::ZipBuilder zip;
  test::ZipEntry& e = zip.Add("velanto.exe", std::string(5000, 'n'), 0);
  e.Streamed = true;
  const std::string whole = zip.Build();
  // Only the first half of the built archive is saved. It is opened with OpenArchive directly
  // rather than through the fixture's Open, so BaseDir is set by hand.
  Archiver.FileName = Tmp.Write("cut.zip", whole.substr(0, whole.size() / 2));
  Archiver.OpenArchive(fmOpenRead | fmShareDenyWrite);
  Archiver.BaseDir = Base;
  RecordFailures(fxaIgnore);
  Extract();
  EXPECT_EQ(Read(path), "installed program");
  // The cut item fails with native error 8, the same error as damaged data.
  EXPECT_EQ(Events, (std::vector<std::string>{"failure velanto.exe 8"}));
}

TEST_F(ExtractItem, UnsafeStoredNamesAreRefused) {
  struct Case {
    std::string Stored;
    std::string Outside;
  };
  // Each stored name would reach outside Base or is malformed: parent references, an absolute
  // POSIX path, a drive path, and an empty path segment. Outside is where joining it to Base
  // unchecked would have led.
  const Case cases[] = {
      {"../evil", Tmp.Path("evil")},
      {"a/../../evil2", Tmp.Path("evil2")},
      {"/etc/velanto-x", "/etc/velanto-x"},
      {"C:\\velanto-x", "C:\\velanto-x"},
      {"velanto-y//x", "velanto-y" + std::string(1, PathDelim) + "x"},
  };
  test::ZipBuilder zip;
  for (const Case& c : cases) zip.Add(c.Stored, "evil");
  zip.Add("fine.txt", "fine");
  Open(zip);
  RecordFailures(fxaIgnore);
  Extract();
  // One failure per unsafe name, in archive order, and none for fine.txt.
  ASSERT_EQ(Events.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Stored);
    // The recorded event ends with the native error, which must be 19 for every refused name.
    EXPECT_EQ(Events[i].substr(Events[i].size() - 3), " 19");
    EXPECT_NE(Messages[i].find("Cannot create file \""), std::string::npos);
    EXPECT_FALSE(FileExists(cases[i].Outside));
  }
  EXPECT_EQ(Listing(Base), (std::vector<std::string>{"fine.txt"}));
}

TEST_F(ExtractItem, SymbolicLinkEntryBecomesAPlainFile) {
  test::ZipBuilder zip;
  // Made-by 0x031E marks a Unix-made entry, so the high 16 bits of ExternalAttr hold a Unix mode,
  // here a symbolic link with 0777 permissions. The link's target text becomes ordinary file
  // content.
  test::ZipEntry& link = zip.Add("link", "target.txt", 0);
  link.MadeBy = 0x031E;
  link.ExternalAttr = 0120777u << 16;
  Open(zip);
  Extract();
  EXPECT_FALSE(fs::is_symlink(Out("link")));
  EXPECT_EQ(Read(Out("link")), "target.txt");
#ifndef _WIN32
  // The 0777 bits are not applied as they stand: others lose write permission.
  EXPECT_EQ(fs::status(Out("link")).permissions() & fs::perms::others_write, fs::perms::none);
#endif
}

#ifndef _WIN32
TEST_F(ExtractItem, UnixModesAndKeptPermissions) {
  // tool.sh comes from a DOS-made entry, so the existing file keeps its 0750 permissions,
  // including owner execute, while its content is replaced.
  const std::string kept = Existing("tool.sh", "old");
  fs::permissions(kept, fs::perms(0750));
  test::ZipBuilder zip;
  zip.Add("tool.sh", "new").ExternalAttr = faArchive;  // made on DOS: permissions stay
  test::ZipEntry& unixItem = zip.Add("run.sh", "#!/bin/sh\n");
  unixItem.MadeBy = 0x031E;
  // run.sh is Unix-made with mode 0755, which must be applied exactly.
  unixItem.ExternalAttr = 0100755u << 16;
  Open(zip);
  Extract();
  EXPECT_EQ(Read(kept), "new");
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_EQ(fs::status(Out("run.sh")).permissions() & fs::perms::mask, fs::perms(0755));
}

TEST_F(ExtractItem, SetIdAndStickyBitsAreNeitherKeptNorApplied) {
  struct Case {
    fs::perms Old;
    bool MadeOnUnix;
    uint32_t ItemMode;
  };
  // In the first three cases the old file has a setuid, setgid or sticky bit that must not survive
  // a DOS-made item. In the last two the bits come from a Unix-made item's mode and must not be
  // applied. Every case ends at 0755.
  const Case cases[] = {
      {fs::perms(04755), false, 0},      {fs::perms(02755), false, 0},     {fs::perms(01755), false, 0},
      {fs::perms(06755), true, 0100755}, {fs::perms(0755), true, 0107755},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << unsigned(c.Old) << " " << c.ItemMode);
    const std::string path = Existing("tool", "old");
    fs::permissions(path, c.Old);
    // Confirms the special bits really were set before extraction, so the final check proves they
    // were removed.
    ASSERT_EQ(fs::status(path).permissions() & fs::perms::mask, c.Old);
    test::ZipBuilder zip;
    test::ZipEntry& e = zip.Add("tool", "new");
    if (c.MadeOnUnix) {
      e.MadeBy = 0x031E;
      e.ExternalAttr = c.ItemMode << 16;
    }
    Open(zip);
    Extract();
    Archiver.CloseArchive();
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask, fs::perms(0755));
  }
}

// Links already at an item's path are replaced themselves; what they point at stays as it was.
TEST_F(ExtractItem, LinksAtTheItemsPathAreReplacedNotFollowed) {
  struct Case {
    const char* What;
    bool TargetExists;
    fs::perms TargetMode;
  };
  // The link at sub/a.txt points outside Base: at nothing, at a read-only file, or at a writable
  // file.
  const Case cases[] = {
      {"dangling", false, fs::perms::none},
      {"read-only file", true, fs::perms(0444)},
      {"writable file", true, fs::perms(0644)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    test::TempDir outside;
    const std::string target = outside.Path("target.txt");
    if (c.TargetExists) {
      outside.Write("target.txt", "outside");
      fs::permissions(target, c.TargetMode);
    }
    fs::create_directories(Base + "sub");
    // Removes whatever the previous case left at that path so the symlink can be created.
    fs::remove(Out("sub/a.txt"));
    fs::create_symlink(target, Out("sub/a.txt"));
    test::ZipBuilder zip;
    zip.Add("sub/a.txt", "inside");
    Open(zip);
    RecordFailures(fxaIgnore);
    Extract();
    Archiver.CloseArchive();
    // No failure event: even a dangling link or a link to a read-only file is replaced without
    // error.
    EXPECT_TRUE(Events.empty());
    EXPECT_FALSE(fs::is_symlink(Out("sub/a.txt")));
    EXPECT_EQ(Read(Out("sub/a.txt")), "inside");
    EXPECT_EQ(Listing(Base + "sub"), (std::vector<std::string>{"a.txt"}));
    // The outside folder must hold exactly what it held before, so no file was created through a
    // dangling link.
    EXPECT_EQ(Listing(outside.Path()),
              c.TargetExists ? std::vector<std::string>{"target.txt"} : std::vector<std::string>{});
    if (c.TargetExists) {
      EXPECT_EQ(Read(target), "outside");
      EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, c.TargetMode);
    }
    Events.clear();
  }
}

TEST_F(ExtractItem, LinkedBaseFolderIsTheCallersChoice) {
  test::TempDir real;
  // Base itself is reached through a directory symlink. Unlike a link at an item's path, this one
  // is followed and the file lands in the real folder.
  fs::create_directory_symlink(real.Root, Tmp.Path("linked"));
  test::ZipBuilder zip;
  zip.Add("a.txt", "inside");
  Open(zip);
  Archiver.BaseDir = Tmp.Path("linked") + PathDelim;
  Extract();
  EXPECT_EQ(Read(real.Path("a.txt")), "inside");
}

#endif

// Names are kept to 999 bytes; an item whose name was cut there fails with the name error
// rather than being written at the cut name: a long path would become a file one level up, and
// two names equal in their first 999 bytes one file.
TEST_F(ExtractItem, NamesCutAtTheLimitFailWithTheNameError) {
  std::string deep;
  while (deep.size() < 2008) deep += "a/";
  // deep is 2008 bytes of "a/" pairs. Cut at 999 bytes it ends in a folder name of the longer
  // path.
  deep.resize(2008);
  std::string prefix;
  while (prefix.size() < 994) prefix += "long-folder/";
  prefix.resize(994);
  // The two prefixed names are 1004 and 1005 bytes long, both over the limit.
  const std::string names[] = {deep, prefix + "/first.txt", prefix + "/second.txt"};
  test::ZipBuilder zip;
  for (const std::string& name : names) zip.Add(name, "cut");
  // 996 bytes: whole, but past what a Windows path may hold, so written on POSIX only.
  const bool longPaths = PathDelim == '/';
  // A name just under the limit is still written, so only the three long names fail.
  if (longPaths) zip.Add(prefix + "/x", "fits");
  Open(zip);
  RecordFailures(fxaIgnore);
  Extract();
  ASSERT_EQ(Events.size(), std::size(names));
  for (const std::string& event : Events) EXPECT_EQ(event.substr(event.size() - 3), " 19");
  // The first 999 bytes of each name must not exist as a file; the name's length is printed when
  // the check fails.
  for (const std::string& name : names) EXPECT_FALSE(FileExists(Out(name.substr(0, 999)))) << name.size();
  if (longPaths) {
    EXPECT_EQ(Read(Out(prefix + "/x")), "fits");
  }
}

// A local header that cannot be read fails its item, and extraction goes on to the next one.
TEST_F(ExtractItem, UnreadableLocalHeaderFailsOnlyItsItem) {
  test::ZipBuilder zip;
  zip.Add("lost.txt", "lost");
  zip.Add("after.txt", "after");
  zip.Entries[0].OverrideOffset = true;
  // The offset is taken from a build of the same entries; the override does not change the
  // archive's length. No local header is found there, so lost.txt fails with error 8 while
  // after.txt, with its own offset, is written.
  zip.Entries[0].CentralOffset = uint32_t(zip.Build().size() - 10);  // inside the end record
  Open(zip);
  RecordFailures(fxaIgnore);
  Extract();
  EXPECT_EQ(Events, std::vector<std::string>{"failure lost.txt 8"});
  EXPECT_FALSE(FileExists(Out("lost.txt")));
  EXPECT_EQ(Read(Out("after.txt")), "after");
}

}  // namespace
