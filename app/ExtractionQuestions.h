// The component's questions during an install, noting which items the user gave up.
#pragma once
#include <string>
#include <vector>

#include "archive/Questions.h"

// Asks through Inner; an item answered Ignore is remembered, since a release installed without it
// is not the whole release. An Abort is the run's status to tell, whoever answered it.
class TExtractionQuestions : public IXAQuestions {
public:
  explicit TExtractionQuestions(IXAQuestions& AInner) : Inner(AInner) {}
  TXAOverwriteAnswer AskOverwrite(const std::string& Text) override { return Inner.AskOverwrite(Text); }
  TXAAction AskFailureAction(const std::string& Text) override {
    const TXAAction action = Inner.AskFailureAction(Text);
    if (action == fxaIgnore && (Ignored.empty() || Ignored.back() != CurrentItem)) Ignored.push_back(CurrentItem);
    return action;
  }
  bool AskPassword(const std::string& Title, const std::string& Prompt, std::string& Password) override {
    return Inner.AskPassword(Title, Prompt, Password);
  }
  void Begin() {
    CurrentItem.clear();
    Ignored.clear();
  }
  // The item being extracted, as the component's progress names it.
  std::string CurrentItem;
  std::vector<std::string> Ignored;

private:
  IXAQuestions& Inner;
};
