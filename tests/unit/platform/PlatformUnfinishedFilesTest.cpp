// The files an interrupt removes: those still marked unfinished, even while they are open.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/FileStream.h"
#include "platform/UnfinishedFiles.h"
#include "support/TempDir.h"

namespace {

TEST(PlatformUnfinishedFiles, AnInterruptRemovesTheFileBeingWrittenAndNoOther) {
  test::TempDir Dir;
  const std::string complete = Dir.Write("complete.bin", "complete");
  { const TUnfinishedFile finished(complete); }
  const std::string cut = Dir.Path("cut.bin");
  auto writer = std::make_unique<TFileStream>(cut, fmCreate);
  ASSERT_EQ(writer->Write("part", 4), 4);
  const TUnfinishedFile unfinished(cut);
  // As the signal handler does, while a worker still holds the file; the process's end closes it.
  RemoveUnfinishedFiles();
  writer.reset();
  EXPECT_FALSE(std::filesystem::exists(cut)) << "the file cut short is left";
  EXPECT_EQ(test::TempDir::Read(complete), "complete") << "a file no longer marked was removed";
}

}  // namespace
