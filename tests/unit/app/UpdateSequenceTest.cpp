// The update button's run: installation into the updater folder, progress and a missing target.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/Unit1.h"
#include "archive/XAExcept.h"
#include "platform/Files.h"
#include "support/ExtractFixture.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

namespace {

class UpdateSequenceTest : public ::testing::Test {
protected:
  UpdateSequenceTest() : Form(nullptr, Temp.Path("maj.exe")) {}
  test::TempDir Temp;
  TForm1 Form;
};

TEST_F(UpdateSequenceTest, FileProgressShowsWholePercentsOnAFullRange) {
  const struct {
    double Progress;
    int64_t Position;
  } cases[] = {{0.0, 0}, {42.7, 42}, {99.9, 99}, {100.0, 100}};
  for (const auto& c : cases) {
    Form.ProgressBar->SetRange(0, 5000);
    bool cancel = false;
    Form.Xanarc1FileProgress(&Form, "velanto.exe", c.Progress, poExtract, ppProcess, cancel);
    EXPECT_EQ(Form.ProgressBar->Max(), 100);
    EXPECT_EQ(Form.ProgressBar->Position(), c.Position) << c.Progress;
    EXPECT_FALSE(cancel);
  }
}

// A second updater started while the first works leaves the first's install alone: no recovery
// of what looks interrupted, no update of its own.
TEST(UpdaterStart, SecondUpdaterOnOneInstallationGivesWay) {
  test::TempDir temp;
  temp.Write("maj.staging/velanto.exe", "new program, being installed");
  const auto firstUpdater = TFolderLock::TryHold(temp.Path());
  ASSERT_NE(firstUpdater, nullptr);
  TForm1 second(nullptr, temp.Path("maj.exe"));
  EXPECT_EQ(test::TempDir::Read(temp.Path("maj.staging/velanto.exe")), "new program, being installed");
  EXPECT_FALSE(second.BitBtn1->Enabled());
  EXPECT_NE(second.Label1->Caption().find("est d"), std::string::npos) << second.Label1->Caption();
}

// Without another updater, the start finishes or undoes what an earlier one left.
TEST(UpdaterStart, AloneItRemovesWhatAnEarlierUpdaterLeft) {
  test::TempDir temp;
  temp.Write("maj.staging/velanto.exe", "left by a crash before the commit");
  TForm1 alone(nullptr, temp.Path("maj.exe"));
  EXPECT_FALSE(std::filesystem::exists(temp.Path("maj.staging")));
  EXPECT_TRUE(alone.BitBtn1->Enabled());
}

#ifndef _WIN32
// A velanto stopped by an install that was then cut short runs again once the start has settled
// it: the old one after an undo, the new one after a finish; a new one that fails is rolled back.
TEST(UpdaterStart, VelantoRunsAgainAfterTheStartSettledACutInstall) {
  const struct {
    const char* Moment;
    bool Committed;      // the journal was marked committed before the cut
    const char* NewEnd;  // how the new velanto ends
    const char* Runs;    // which velanto ran after the start
  } cases[] = {{"cut while staging", false, "exit 0", "old"},
               {"cut after the commit", true, "exit 0", "new"},
               {"cut after the commit, new one fails", true, "exit 3", "new old"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Moment);
    test::TempDir temp;
    test::ScriptedDialogs dialogs;
    IDialogs* previous = SetDialogs(&dialogs);
    const std::string ran = temp.Path("ran.txt");
    auto script = [&](const std::string& Name, const std::string& Tail) {
      return "#!/bin/sh\necho " + Name + " >> " + ran + "\n" + Tail + "\n";
    };
    chmod(temp.Write("velanto.exe", script("old", "exit 0")).c_str(), 0755);
    TInstallTransaction install(temp.Path());
    ASSERT_TRUE(install.BeginStaging());
    chmod(temp.Write("maj.staging/velanto.exe", script("new", c.NewEnd)).c_str(), 0755);
    if (c.Committed) {
      ASSERT_EQ(install.Commit(), TInstallTransaction::TCommitOutcome::Committed);
    }
    {
      TForm1 started(nullptr, temp.Path("maj.exe"));
      for (int i = 0; i < 200 && test::TempDir::Read(ran).size() < std::strlen(c.Runs) + 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::string runs = test::TempDir::Read(ran);
      std::replace(runs.begin(), runs.end(), '\n', ' ');
      EXPECT_EQ(runs, std::string(c.Runs) + " ");
      EXPECT_FALSE(std::filesystem::exists(temp.Path("maj.journal")));
      EXPECT_FALSE(std::filesystem::exists(temp.Path("maj.aside")));
    }
    SetDialogs(previous);
  }
}
#endif

// The installation itself is changed only by the commit that follows.
TEST_F(UpdateSequenceTest, InstallationExtractsEveryItemIntoTheStagingFolder) {
  test::ZipBuilder zip;
  zip.Add("velanto.exe", "new program", 8);
  zip.Add("docs/lisez-moi.txt", "notes", 0);
  Temp.Write("velanto-as.zip", zip.Build());
  Temp.Write("velanto.exe", "old program");

  Form.Button3Click(&Form);

  EXPECT_EQ(test::TempDir::Read(Temp.Path("velanto.exe")), "old program");
  EXPECT_FALSE(DirectoryExists(Temp.Path("docs")));
  EXPECT_EQ(test::TempDir::Read(Temp.Path("maj.staging/velanto.exe")), "new program");
  EXPECT_EQ(test::TempDir::Read(Temp.Path("maj.staging/docs/lisez-moi.txt")), "notes");
  EXPECT_FALSE(Form.Xanarc1->IsOpen());
  EXPECT_TRUE(FileExists(Temp.Path("velanto-as.zip")));  // the sequence deletes it, not the installation
}

// An Abort ends the install with nothing staged and the installation untouched, whoever answered
// it: the question, or a failure handler that the question never hears of. An Ignore lets the run
// go on.
TEST(UpdateStaging, AnAbortStagesNothingWhoeverAnsweredIt) {
  const struct {
    const char* What;
    bool ByHandler;
    TXAAction Answer;
    bool Staged;
  } cases[] = {{"handler answers Abort", true, fxaAbort, false},
               {"question answered Abort", false, fxaAbort, false},
               {"handler answers Ignore", true, fxaIgnore, true},
               {"question answered Ignore", false, fxaIgnore, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    test::TempDir temp;
    test::ScriptedDialogs dialogs;
    IDialogs* previous = SetDialogs(&dialogs);
    TForm1 form(nullptr, temp.Path("maj.exe"));
    test::ZipBuilder zip;
    zip.Add("velanto.exe", "new program", 8);
    zip.Add("docs/lisez-moi.txt", "notes", 0).CrcField = 0x12345678;
    zip.Add("velanto.dll", "new library", 8);
    temp.Write("velanto-as.zip", zip.Build());
    temp.Write("velanto.exe", "old program");
    int handled = 0;
    if (c.ByHandler) {
      form.Xanarc1->OnProcessFileFailure = [&](TObject*, const std::string&, TXAProcessOperation, int32_t, int32_t,
                                               const std::string&, TXAAction& Action) {
        ++handled;
        Action = c.Answer;
      };
    } else {
      dialogs.Answers.push_back(c.Answer == fxaAbort ? mrAbort : mrIgnore);
    }

    TInstallTransaction install(form.Settings.UpdaterFolder);
    EXPECT_EQ(form.StageRelease(install), c.Staged);

    EXPECT_EQ(handled + int(dialogs.Asked.size()), 1);
    EXPECT_EQ(test::TempDir::Read(temp.Path("velanto.exe")), "old program");
    EXPECT_FALSE(FileExists(temp.Path("velanto.dll")));
    EXPECT_EQ(DirectoryExists(StagingFolderOf(form.Settings.UpdaterFolder)), c.Staged);
    if (c.Staged) {
      EXPECT_EQ(test::TempDir::Read(temp.Path("maj.staging/velanto.dll")), "new library");
    }
    SetDialogs(previous);
  }
}

TEST_F(UpdateSequenceTest, InstallationOfAnEmptyDownloadFailsWithInvalidArchive) {
  Temp.Write("velanto-as.zip", "");
  try {
    Form.Button3Click(&Form);
    FAIL() << "an empty file was installed";
  } catch (const EXAException& failure) {
    EXPECT_EQ(failure.NativeError, 35);
  }
  EXPECT_TRUE(FileExists(Temp.Path("velanto-as.zip")));
}

TEST_F(UpdateSequenceTest, MissingTargetLeavesTheButtonDisabledAndAsksNoServer) {
  Form.BitBtn1Click(&Form);
  EXPECT_EQ(Form.Label1->Caption(),
            "La mise à jour, ne trouve pas le fichier d'origine\rvelanto.exe sur votre ordinateur.");
  EXPECT_FALSE(Form.BitBtn1->Enabled());
  EXPECT_FALSE(FileExists(Temp.Path("velanto-as.zip")));
}

}  // namespace
