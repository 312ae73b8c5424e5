// Questions the component puts to the user itself when the application does not answer them.
#pragma once
#include <string>

#include "archive/Questions.h"
#include "archive/XATypes.h"

// The overwrite question: true to overwrite. "Yes to all" and "No to all" set Mode for good.
bool AskOverwrite(IXAQuestions& Questions, const std::string& SourceFileName, const std::string& DestFileName,
                  TXAOverwriteMode& Mode);

// The failure question: Abort, Retry or Ignore; closing it aborts.
TXAAction AskFailureAction(IXAQuestions& Questions, const std::string& ErrorMessage);

// The password question: true with NewPassword replaced when answered, false when refused.
bool AskPassword(IXAQuestions& Questions, const std::string& FileName, std::string& NewPassword);
