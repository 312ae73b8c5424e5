// The files an interrupt removes: those still marked unfinished and made, even while they are
// open, and never a file that was there before.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/FileStream.h"
#include "platform/UnfinishedFiles.h"
#include "support/TempDir.h"

namespace {

TEST(PlatformUnfinishedFiles, AnInterruptRemovesTheFileBeingWrittenAndNoOther) {
  test::TempDir Dir;
  const std::string complete = Dir.Path("complete.bin");
  {
    TUnfinishedFile finished(complete);
    TFileStream(complete, fmCreate).Write("complete", 8);
    finished.Made();
  }
  const std::string cut = Dir.Path("cut.bin");
  TUnfinishedFile unfinished(cut);
  auto writer = std::make_unique<TFileStream>(cut, fmCreate);
  unfinished.Made();
  ASSERT_EQ(writer->Write("part", 4), 4);
  // As the signal handler does, while a worker still holds the file; the process's end closes it.
  RemoveUnfinishedFiles();
  writer.reset();
  EXPECT_FALSE(std::filesystem::exists(cut)) << "the file cut short is left";
  EXPECT_EQ(test::TempDir::Read(complete), "complete") << "a file no longer marked was removed";
}

// A clean-up that comes while a file is being made waits for the making to end: the file made
// goes, and a file that was at the path already stays.
TEST(PlatformUnfinishedFiles, AnInterruptWaitsForTheFileBeingMade) {
  for (const bool madeHere : {true, false}) {
    SCOPED_TRACE(madeHere ? "made here" : "the path was taken");
    test::TempDir Dir;
    const std::string path = madeHere ? Dir.Path("new.bin") : Dir.Write("taken.bin", "someone else's");
    std::atomic<bool> marked{false};
    std::thread maker([&] {
      TUnfinishedFile unfinished(path);
      marked = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!madeHere) return;
      TFileStream(path, fmCreate).Write("part", 4);
      unfinished.Made();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    while (!marked) std::this_thread::yield();
    RemoveUnfinishedFiles();
    maker.join();
    EXPECT_EQ(std::filesystem::exists(path), !madeHere);
  }
}

}  // namespace
