// The component's questions during an install, noting whether the user ended it with Abort.
#pragma once
#include "archive/Questions.h"

// Asks through Inner; an Abort answer is remembered for the sequence to read, since the component
// returns normally after it and the install must then change nothing.
class TExtractionQuestions : public IXAQuestions {
public:
  explicit TExtractionQuestions(IXAQuestions& AInner) : Inner(AInner) {}
  TXAOverwriteAnswer AskOverwrite(const std::string& Text) override { return Inner.AskOverwrite(Text); }
  TXAAction AskFailureAction(const std::string& Text) override {
    const TXAAction action = Inner.AskFailureAction(Text);
    if (action == fxaAbort) Aborted = true;
    return action;
  }
  bool AskPassword(const std::string& Title, const std::string& Prompt, std::string& Password) override {
    return Inner.AskPassword(Title, Prompt, Password);
  }
  bool Aborted = false;

private:
  IXAQuestions& Inner;
};
