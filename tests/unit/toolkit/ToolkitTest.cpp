// The failure display, dialog button order, the UI log and dialogs after the window closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/Exception.h"
#include "support/TempDir.h"
#include "toolkit/ApplicationDialogs.h"
#include "toolkit/Backend.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

namespace {

// Answers every question with Answer and records what was shown.
class TRecordingDialogs : public IDialogs {
public:
  // Each call is appended with a kind prefix, so tests compare the whole sequence of what reached
  // the dialogs.
  void ShowMessage(const std::string& Text) override { Shown.push_back("message " + Text); }
  void ShowError(const std::string& Text) override { Shown.push_back("error " + Text); }
  TModalResult MessageDlg(const std::string& Text, TMsgDlgType, const TMsgDlgButtons&) override {
    Shown.push_back("confirm " + Text);
    return Answer;
  }
  bool InputPassword(const std::string&, const std::string& Prompt, std::string& Value) override {
    Shown.push_back("password " + Prompt);
    // Fills the password and accepts, so the caller sees an input confirmed with OK.
    Value = "secret";
    return true;
  }
  // mrRetry is the answer the UI log test expects to see logged as "answer mrRetry".
  TModalResult Answer = mrRetry;
  std::vector<std::string> Shown;
};

// An empty Value removes the variable on both platforms: _putenv_s removes a variable set to an
// empty string, and elsewhere it is unset explicitly. So passing "" switches the UI log off.
void SetEnv(const char* Name, const std::string& Value) {
#ifdef _WIN32
  _putenv_s(Name, Value.c_str());
#else
  if (Value.empty())
    unsetenv(Name);
  else
    setenv(Name, Value.c_str(), 1);
#endif
}

// A "." is added only when the last byte, read unsigned, is above '.' (46). '?' (63) and '/' (47)
// get one; '-' (45), '!' (33) and '\n' (10) do not. The CP1252 byte 0xE0 (224) gets one as well,
// which a signed char would miss.
TEST(Toolkit, FailureDisplayAppendsDotAfterCharactersAboveIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"Invalid archive file. - Native error: 00035", "Invalid archive file. - Native error: 00035."},
      {"'x' n'est pas une date correcte", "'x' n'est pas une date correcte."},
      {"Fin.", "Fin."},        // "." itself is not above "."
      {"Quoi ?", "Quoi ?."},   // 63
      {"a/", "a/."},           // 47
      {"Erreur-", "Erreur-"},  // 45
      {"Fin !", "Fin !"},      // 33
      {"Ligne\r\n", "Ligne\r\n"},
      {"", ""},
      {"d\xE9j\xE0", "d\xE9j\xE0."},  // an 8-bit character counts by its unsigned code
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(FailureDisplayText(message), shown) << message;
}

TEST(Toolkit, UncaughtFailureGoesToTheErrorBox) {
  TRecordingDialogs recording;
  // SetDialogs returns the dialogs in force, which are put back afterwards so later tests keep
  // them.
  IDialogs* previous = SetDialogs(&recording);
  Application->HandleException(Exception("Stream read error"));
  SetDialogs(previous);
  ASSERT_EQ(recording.Shown, std::vector<std::string>{"error Stream read error."});
}

// A version page's first line may hold any byte; the date reader's message keeps it all.
TEST(Toolkit, FailureTextGoesOnPastANul) {
  TRecordingDialogs recording;
  IDialogs* previous = SetDialogs(&recording);
  // The length 35 is given so the string keeps the NUL and the text after it. The expected 36
  // bytes show the whole Message went through FailureDisplayText, not what().
  Application->HandleException(Exception(std::string("'ab\0cd' n'est pas une date correcte", 35)));
  SetDialogs(previous);
  ASSERT_EQ(recording.Shown,
            std::vector<std::string>{"error " + std::string("'ab\0cd' n'est pas une date correcte.", 36)});
}

TEST(Toolkit, UiLogShowsANulAsAnEscape) {
  test::TempDir dir;
  const std::string log = dir.Path("ui.log");
  // A file path in VELANTO_UI_LOG turns the log on for the dialogs and controls below.
  SetEnv("VELANTO_UI_LOG", log);
  TRecordingDialogs native;
  TApplicationDialogs dialogs(native);
  dialogs.ShowError(std::string("'ab\0cd'.", 8));
  SetEnv("VELANTO_UI_LOG", "");
  // The NUL is written as a backslash and "0". The answer is mrOk because ShowError's dialog
  // always reports mrOk.
  EXPECT_EQ(test::TempDir::Read(log), "dialog error 'ab\\0cd'.\nanswer mrOk\n");
}

// Each case gives the chosen buttons as a set, the results expected in display order and the
// expected default. With no OK button the first shown is the default, e.g. Abort before Retry and
// Ignore; an empty choice yields a lone OK.
TEST(Toolkit, DialogButtonsInDisplayOrderWithTheirDefault) {
  struct TCase {
    TMsgDlgButtons Chosen;
    std::vector<TModalResult> Results;
    TModalResult Default;
  };
  const TCase cases[] = {
      {{mbIgnore, mbRetry, mbAbort}, {mrAbort, mrRetry, mrIgnore}, mrAbort},
      {{mbCancel, mbOK}, {mrOk, mrCancel}, mrOk},
      {{mbYesToAll, mbNo, mbYes, mbNoToAll, mbCancel}, {mrYes, mrNo, mrCancel, mrNoToAll, mrYesToAll}, mrYes},
      {{}, {mrOk}, mrOk},
  };
  for (const TCase& c : cases) {
    std::vector<TModalResult> results;
    TModalResult defaultResult = mrNone;
    for (const TDialogButton& b : DialogButtons(c.Chosen)) {
      results.push_back(b.Result);
      if (b.Default) {
        // At most one button may be marked default.
        EXPECT_EQ(defaultResult, mrNone) << "two default buttons";
        defaultResult = b.Result;
      }
    }
    EXPECT_EQ(results, c.Results);
    EXPECT_EQ(defaultResult, c.Default);
  }
}

// The log is UTF-8 in both builds.
TEST(Toolkit, UiLogRecordsCaptionsEnabledStatesAndDialogs) {
  test::TempDir dir;
  const std::string log = dir.Path("ui.log");
  SetEnv("VELANTO_UI_LOG", log);
  TRecordingDialogs native;
  TApplicationDialogs dialogs(native);
  {
    TForm form(nullptr);
    form.Name = "Form1";
    TLabel* label = form.Add<TLabel>("Label1");
    TButton* button = form.Add<TButton>("BitBtn1");
    // The log writes "\r" and "\n" as escapes and doubles the backslash, so each entry stays on
    // one line.
    label->SetCaption("Ligne 1\rLigne \\2\n");
    button->SetEnabled(false);
    button->SetEnabled(true);
    // The expected log holds this text as UTF-8 bytes C3 A9 for each "é", whatever the build's
    // text.
    dialogs.ShowMessage("Erreur durant le téléchargement : 404");
    EXPECT_EQ(dialogs.MessageDlg("Abort?", mtConfirmation, {mbAbort, mbRetry, mbIgnore}), mrRetry);
    std::string password;
    EXPECT_TRUE(dialogs.InputPassword("t", "Password", password));
    // This form was made directly, not by CreateForm, so it is not the main form and closing it
    // only logs "close". The application stays running.
    form.Close();
  }
  SetEnv("VELANTO_UI_LOG", "");
  EXPECT_EQ(test::TempDir::Read(log),
            "caption Label1 Ligne 1\\rLigne \\\\2\\n\n"
            "enabled BitBtn1 0\n"
            "enabled BitBtn1 1\n"
            "dialog message Erreur durant le t\xC3\xA9"
            "l\xC3\xA9"
            "chargement : 404\nanswer mrOk\n"
            "dialog confirm Abort?\nanswer mrRetry\n"
            "dialog password Password\nanswer mrOk\n"
            "close\n");
  // Message, confirm and password reached the native dialogs; the UI log's own entries do not add
  // to this count.
  EXPECT_EQ(native.Shown.size(), 3u);
}

// Closing the main window ends the application for good, so this runs in a process of its own.
TEST(ToolkitDeathTest, DialogsCloseAtOnceAfterTheMainWindowClosed) {
  // The "threadsafe" style re-runs the test binary for the death test, so the child starts with a
  // fresh Application.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first form CreateForm makes becomes MainForm, so closing it terminates the application.
  // The dialogs after that log but skip the native ones: MessageDlg gives mrCancel, and
  // InputPassword gives false and leaves Value unchanged. Exit code 0 reports that all of this
  // held.
  EXPECT_EXIT(
      {
        TRecordingDialogs native;
        TApplicationDialogs dialogs(native);
        TForm* form = Application->CreateForm<TForm>();
        dialogs.ShowMessage("before");
        form->Close();
        dialogs.ShowMessage("after");
        std::string password = "kept";
        bool closedAtOnce = Application->Terminated() &&
                            dialogs.MessageDlg("q", mtConfirmation, {mbYes, mbNo}) == mrCancel &&
                            !dialogs.InputPassword("t", "p", password) && password == "kept" &&
                            native.Shown == std::vector<std::string>{"message before"};
        std::exit(closedAtOnce ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
