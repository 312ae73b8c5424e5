// The component's questions during an install, noting which items the user gave up and whether
// the user ended it with Abort.
#pragma once
#include <string>
#include <vector>

#include "archive/Questions.h"

// Asks through Inner; an Abort answer is remembered for the sequence to read, since the component
// returns normally after it and the install must then change nothing. An item answered Ignore is
// remembered too: a release installed without it is not the whole release.
class TExtractionQuestions : public IXAQuestions {
public:
  explicit TExtractionQuestions(IXAQuestions& AInner) : Inner(AInner) {}
  TXAOverwriteAnswer AskOverwrite(const std::string& Text) override { return Inner.AskOverwrite(Text); }
  TXAAction AskFailureAction(const std::string& Text) override {
    const TXAAction action = Inner.AskFailureAction(Text);
    if (action == fxaAbort) Aborted = true;
    if (action == fxaIgnore && (Ignored.empty() || Ignored.back() != CurrentItem)) Ignored.push_back(CurrentItem);
    return action;
  }
  bool AskPassword(const std::string& Title, const std::string& Prompt, std::string& Password) override {
    return Inner.AskPassword(Title, Prompt, Password);
  }
  void Begin() {
    Aborted = false;
    CurrentItem.clear();
    Ignored.clear();
  }
  bool Aborted = false;
  // The item being extracted, as the component's progress names it.
  std::string CurrentItem;
  std::vector<std::string> Ignored;

private:
  IXAQuestions& Inner;
};
