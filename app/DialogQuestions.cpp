// The archive component's questions as the toolkit's modal dialogs.
#include "app/DialogQuestions.h"

#include "toolkit/Dialogs.h"

namespace {

// Each dialog result maps to the component's answer. Any result not matched, such as a dialog
// closed without a button, becomes the cautious answer: No for an overwrite, Abort for a failure.
class TDialogQuestions : public IXAQuestions {
public:
  TXAOverwriteAnswer AskOverwrite(const std::string& Text) override {
    switch (Dialogs().MessageDlg(Text, mtConfirmation, {mbYes, mbNo, mbNoToAll, mbYesToAll})) {
      case mrYes:
        return oaYes;
      case mrYesToAll:
        return oaYesToAll;
      case mrNoToAll:
        return oaNoToAll;
      default:
        return oaNo;
    }
  }
  TXAAction AskFailureAction(const std::string& Text) override {
    switch (Dialogs().MessageDlg(Text, mtConfirmation, {mbAbort, mbRetry, mbIgnore})) {
      case mrRetry:
        return fxaRetry;
      case mrIgnore:
        return fxaIgnore;
      default:
        return fxaAbort;
    }
  }
  bool AskPassword(const std::string& Title, const std::string& Prompt, std::string& Password) override {
    return Dialogs().InputPassword(Title, Prompt, Password);
  }
};

}  // namespace

// One instance for the whole program, made on the first call. It keeps no state, so each question
// reaches the dialogs in force at the moment it is asked.
IXAQuestions& DialogQuestions() {
  static TDialogQuestions questions;
  return questions;
}
