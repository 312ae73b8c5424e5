#pragma once
// Shared set-up of the decoding tests: an archive written to a temporary file and opened by a
// component that records its progress reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/XAExcept.h"
#include "archive/internal/DirManager.h"
#include "archive/internal/ItemDecoder.h"
#include "platform/NullStream.h"
#include "archive/Xanarc.h"
#include "platform/FileStream.h"
#include "platform/Stream.h"
#include "support/NativeError.h"
#include "support/TempDir.h"
#include "support/Tree.h"
#include "support/ZipBuilder.h"

namespace test {

class TRecordingArchiver : public TXanarc {
public:
  void DoFileProgress(const std::string& Name, TXAProcessOperation, double Progress, TXAProgressPhase Phase) override {
    EXPECT_EQ(Phase, ppProcess);
    ProgressName = Name;
    FileProgress.push_back(Progress);
    if (CancelAtReport == FileProgress.size()) Run.CancelRequested = true;
  }
  void DoOverallProgress(TXAProcessOperation, TXAProgressPhase Phase, double Progress) override {
    EXPECT_EQ(Phase, ppProcess);
    OverallProgress.push_back(Progress);
  }
  // Decoding as inside a ProcessFiles run of Selected items of which Done are finished.
  void StartRun(int32_t Selected, int32_t Done = 0) {
    Run = TRunState{};
    Run.ReportProgress = true;
    Run.SelectedFileCount = Selected;
    Run.DoneFileCount = Done;
  }
  std::string ProgressName;
  std::vector<double> FileProgress;
  std::vector<double> OverallProgress;
  size_t CancelAtReport = 0;  // 0: never
};

// An output that keeps no bytes and remembers the largest write it was given.
class TLargestWrite : public TNullStream {
public:
  int64_t Write(const void* Buffer, int64_t Count) override {
    Largest = std::max(Largest, Count);
    return TNullStream::Write(Buffer, Count);
  }
  int64_t Largest = 0;
};

inline std::string Bytes(TMemoryStream& Stream) {
  return std::string(reinterpret_cast<const char*>(Stream.Memory()), size_t(Stream.Size()));
}

inline std::string FixturePath(const std::string& Name) { return test::SourceDir() + "/tests/fixtures/decode/" + Name; }

inline std::string ReadFixture(const std::string& Name) { return TempDir::Read(FixturePath(Name)); }

class DecodeTest : public ::testing::Test {
protected:
  void SetUp() override { Archiver.Name = "Xanarc1"; }
  void Open(const std::string& ArchiveBytes) {
    Archiver.CloseArchive();
    Archiver.FileName = Dir.Write("item.zip", ArchiveBytes);
    Archiver.OpenArchive(fmOpenRead | fmShareDenyWrite);
  }
  // Decodes item Index, its status in LastStatus; a failure is raised as the component reports
  // it. The output is what was written, also when an error was raised.
  std::string Decode(int32_t Index = 0) {
    TMemoryStream out;
    try {
      LastStatus = Archiver.DecodeItem(Index, out);
    } catch (const EXAException&) {
      LastOutput = Bytes(out);
      throw;
    }
    LastOutput = Bytes(out);
    if (LastStatus.IsFailure()) throw EXAException(LastStatus, &Archiver);
    return LastOutput;
  }
  int32_t DecodeError(int32_t Index = 0) {
    return NativeErrorOf([&] { Decode(Index); });
  }
  // How the decoder says item Index ended, seen before the component turns it into an error.
  TXAStatus Outcome(int32_t Index = 0) {
    const TDirItem& entry = Archiver.Directory()->Items.ItemPtr(Index);
    TFileStream archive(Archiver.FileName, fmOpenRead | fmShareDenyNone);
    archive.SetPosition(int64_t(entry.LocalHeaderOffset()));
    TMemoryStream out;
    return TItemDecoder(Archiver, archive, out, entry).Decode();
  }
  // Password questions are answered from Answers, then skipped; AskedFor notes each as
  // "item|password shown".
  void AnswerPasswords(std::vector<std::string> Answers) {
    Archiver.OnPassword = [this, Answers](TObject* Sender, const std::string& Name, std::string& NewPassword,
                                          bool& Skip) {
      EXPECT_EQ(Sender, &Archiver);
      AskedFor.push_back(Name + "|" + NewPassword);
      if (AskedFor.size() > Answers.size())
        Skip = true;
      else
        NewPassword = Answers[AskedFor.size() - 1];
    };
  }

  TempDir Dir;
  TRecordingArchiver Archiver;
  std::string LastOutput;
  TXAStatus LastStatus;
  std::vector<std::string> AskedFor;
};

}  // namespace test
