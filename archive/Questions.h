// Who answers the questions the component asks when no handler answers its events.
#pragma once
#include <cstdint>
#include <string>

#include "archive/XATypes.h"

enum TXAOverwriteAnswer : uint8_t { oaYes, oaNo, oaNoToAll, oaYesToAll };

// The application puts these to the user in its own dialogs; the component forms the texts.
class IXAQuestions {
public:
  virtual ~IXAQuestions() = default;
  // Yes, No, No to all or Yes to all; a question closed without an answer is No.
  virtual TXAOverwriteAnswer AskOverwrite(const std::string& Text) = 0;
  // Abort, Retry or Ignore; a question closed without an answer aborts.
  virtual TXAAction AskFailureAction(const std::string& Text) = 0;
  // True with Password edited when confirmed, false when refused.
  virtual bool AskPassword(const std::string& Title, const std::string& Prompt, std::string& Password) = 0;
};

// Nobody to ask (command-line tools, tests): each question goes to standard error and is taken
// as closed without an answer.
IXAQuestions& ConsoleQuestions();
