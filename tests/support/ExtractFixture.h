/*
 * Builds the gtest fixture the extraction tests share. SetUp sends the toolkit's dialogs to a
 * ScriptedDialogs and gives the archiver the dialog questions; TearDown restores the dialogs that
 * were set before. A test opens an archive built with ZipBuilder, may first place files at their
 * destinations with Existing, installs the recording handlers, then calls Extract. Each handler
 * writes one line to Events, and failure messages also go to Messages. CancelOverallAt,
 * CancelFileAt and Refused steer those handlers.
 */
#pragma once
// Shared set-up of the extraction tests: an archive built in the test, a base folder, recorded
// events and dialogs answered from a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DialogQuestions.h"
#include "platform/SafePath.h"
#include "archive/internal/DirManager.h"
#include "archive/Xanarc.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"
#include "toolkit/Dialogs.h"

namespace test {

class ScriptedDialogs : public IDialogs {
public:
  void ShowMessage(const std::string& Text) override { Texts.push_back(Text); }
  void ShowError(const std::string& Text) override { Texts.push_back(Text); }
  // Each question is kept with its buttons. BeforeAnswer runs before an answer is taken, so a test
  // can change files while the dialog is open. Once Answers is empty, every further question gets
  // mrNone.
  TModalResult MessageDlg(const std::string& Text, TMsgDlgType, const TMsgDlgButtons& Buttons) override {
    Texts.push_back(Text);
    Asked.push_back(Buttons);
    if (BeforeAnswer) BeforeAnswer();
    if (Answers.empty()) return mrNone;
    TModalResult answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  // Always declines, so no password is ever supplied through the dialog.
  bool InputPassword(const std::string&, const std::string&, std::string&) override { return false; }

  std::deque<TModalResult> Answers;
  std::vector<std::string> Texts;
  std::vector<TMsgDlgButtons> Asked;
  std::function<void()> BeforeAnswer;
};

inline const char* PhaseName(TXAProgressPhase Phase) {
  // Any phase other than ppStart and ppProcess prints as "end".
  return Phase == ppStart ? "start" : Phase == ppProcess ? "process" : "end";
}

// The writer side is not built: this stands in for its batch update.
class TBatchingArchiver : public TXanarc {
public:
  // Writes the inherited batch depth directly, so tests can extract as if inside a batch update.
  void SetBatchDepth(int32_t Depth) { FBatchDepth = Depth; }
};

class ExtractFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // The previous dialogs are kept so TearDown can put them back.
    Previous = SetDialogs(&Dialogs);
    Archiver.SetQuestions(DialogQuestions());
    Archiver.Name = "Xanarc1";
    // Base ends with the delimiter, so Out and Existing can append a stored name directly.
    Base = Tmp.Path("out") + PathDelim;
  }
  void TearDown() override { SetDialogs(Previous); }

  void Open(const ZipBuilder& Zip) {
    Archiver.FileName = Tmp.Write("test.zip", Zip.Build());
    Archiver.OpenArchive(fmOpenRead | fmShareDenyWrite);
    // BaseDir is set only after the archive is open, so Extract works only after Open.
    Archiver.BaseDir = Base;
  }
  void Extract(const std::string& Mask = "*.*") { Archiver.ExtractFiles(Mask, 10431, ""); }

  // Destination of a stored name below the base folder.
  std::string Out(const std::string& StoredName) const { return Base + ToPathDelim(StoredName); }
  std::string Existing(const std::string& StoredName, const std::string& Bytes) const {
    std::string path = Out(StoredName);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when the path is returned.
    std::ofstream(path, std::ios::binary) << Bytes;
    return path;
  }
  static std::string Read(const std::string& Path) { return TempDir::Read(Path); }

  // Every event with a neutral default is recorded as one line.
  void RecordEvents() {
    Archiver.OnOverallProgress = [this](TObject*, double Progress, TXAProcessOperation, TXAProgressPhase Phase,
                                        bool& Cancel) {
      Log("overall " + std::string(PhaseName(Phase)) + " " + Percent(Progress));
      // An unset optional never cancels; otherwise the first report of that phase sets Cancel.
      if (CancelOverallAt && Phase == *CancelOverallAt) Cancel = true;
    };
    Archiver.OnFileProgress = [this](TObject*, const std::string& FileName, double Progress, TXAProcessOperation,
                                     TXAProgressPhase Phase, bool& Cancel) {
      Log("file " + FileName + " " + PhaseName(Phase) + " " + Percent(Progress));
      if (CancelFileAt && Phase == *CancelFileAt) Cancel = true;
    };
    Archiver.OnConfirmProcessFile = [this](TObject*, const std::string& FileName, TXAProcessOperation, bool& Confirm) {
      Log("confirm " + FileName);
      // Refused is empty by default, so only a name equal to it is refused.
      if (FileName == Refused) Confirm = false;
    };
    Archiver.OnExtractFile = [this](TObject*, std::string& FileName, uint32_t&, const std::string&) {
      Log("extract " + FileName);
    };
  }
  void RecordFailures(TXAAction Answer) {
    Archiver.OnProcessFileFailure = [this, Answer](TObject*, const std::string& FileName, TXAProcessOperation,
                                                   int32_t NativeError, int32_t, const std::string& Message,
                                                   TXAAction& Action) {
      Log("failure " + FileName + " " + std::to_string(NativeError));
      Messages.push_back(Message);
      // Every failure gets the same action, which is fixed when the handler is installed.
      Action = Answer;
    };
  }
  void Log(const std::string& Line) { Events.push_back(Line); }
  static std::string Percent(double Value) {
    char text[32];
    // One decimal, so a progress of 33.333 logs as "33.3".
    std::snprintf(text, sizeof text, "%.1f", Value);
    return text;
  }
  // Names in the platform's form, as events report them.
  static std::string N(const std::string& StoredName) { return ToPathDelim(StoredName); }

  TempDir Tmp;
  TBatchingArchiver Archiver;
  std::string Base;
  ScriptedDialogs Dialogs;
  IDialogs* Previous = nullptr;
  std::vector<std::string> Events;
  std::vector<std::string> Messages;
  // The phase at which the overall-progress handler asks to cancel.
  std::optional<TXAProgressPhase> CancelOverallAt;
  std::optional<TXAProgressPhase> CancelFileAt;
  // The stored name the confirmation handler refuses.
  std::string Refused;
};

}  // namespace test
