// Where the passwords of encrypted items come from.
#pragma once
#include <mutex>
#include <string>

#include "tools/xanarc/CommandLine.h"

class TXanarc;

// -P PASSWORD; without it, a person at the terminal, asked (nothing shown as typed) once an item
// needs one, and that answer tried first on the items after it; where nobody is asked, or the
// answer is empty, the item is skipped. One source serves every worker, one question at a time.
class TPasswordSource {
public:
  TPasswordSource(const TCommandLine& Args, std::string Archive);
  // Gives Archiver the password and the way to a new one.
  void AttachTo(TXanarc& Archiver);
  // True when a password was given or typed: a skipped item then had a wrong one.
  bool Known();

private:
  bool Answer(const std::string& Item, std::string& Password);

  const bool Given;
  const std::string Archive;
  std::mutex Asking;
  std::string Typed;
  bool NobodyAsked = false;
};
