// The questions of a component that has nobody to ask.
#include <cstdio>

#include "archive/Questions.h"

namespace {

class TConsoleQuestions : public IXAQuestions {
public:
  TXAOverwriteAnswer AskOverwrite(const std::string& Text) override {
    std::fprintf(stderr, "%s\n", Text.c_str());
    // The text goes to standard error and the answer is always no, so nothing is overwritten.
    return oaNo;
  }
  TXAAction AskFailureAction(const std::string& Text) override {
    std::fprintf(stderr, "%s\n", Text.c_str());
    // Any failure aborts the run.
    return fxaAbort;
  }
  // No password can be read, so the caller's value is left untouched and the item is skipped.
  bool AskPassword(const std::string&, const std::string&, std::string&) override { return false; }
};

}  // namespace

IXAQuestions& ConsoleQuestions() {
  static TConsoleQuestions questions;
  return questions;
}
