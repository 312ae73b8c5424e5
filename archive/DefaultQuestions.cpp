// The texts of the component's own questions and what their answers mean.
#include "archive/internal/DefaultQuestions.h"

namespace {

// The component's resource strings 65010 and 65011.
std::string PasswordTitle(const std::string& FileName) { return "Password for \"" + FileName + "\""; }
// This prompt is shown together with the title built from the file name.
constexpr const char* PasswordPrompt = "Enter password: ";

}  // namespace

bool AskOverwrite(IXAQuestions& Questions, const std::string& SourceFileName, const std::string& DestFileName,
                  TXAOverwriteMode& Mode) {
  const std::string text = "Overwrite file \"" + DestFileName + "\" with \"" + SourceFileName + "\"";
  // Mode is written only for the two to-all answers. The caller can then stop asking for later
  // files.
  switch (Questions.AskOverwrite(text)) {
    case oaYes:
      return true;
    case oaYesToAll:
      Mode = omAlways;
      return true;
    case oaNoToAll:
      Mode = omNever;
      return false;
    // Any other answer, including a plain no, refuses this overwrite and leaves Mode as it was.
    default:
      return false;
  }
}

TXAAction AskFailureAction(IXAQuestions& Questions, const std::string& ErrorMessage) {
  return Questions.AskFailureAction(ErrorMessage + ". File processing error, possibly disk is full");
}

bool AskPassword(IXAQuestions& Questions, const std::string& FileName, std::string& NewPassword) {
  // The question works on a copy, so NewPassword keeps its old value when the question is refused.
  std::string value = NewPassword;
  if (!Questions.AskPassword(PasswordTitle(FileName), PasswordPrompt, value)) return false;
  NewPassword = value;
  return true;
}
