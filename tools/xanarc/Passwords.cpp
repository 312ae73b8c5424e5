/*
 * Supplies item passwords to the archiver. A -P value is set once, and items that lack one are
 * skipped. Otherwise a callback asks at the terminal under one mutex, keeps the first non-empty
 * answer for later items, and stops asking once a read fails.
 */
#include "tools/xanarc/Passwords.h"

#include "archive/Xanarc.h"
#include "platform/Terminal.h"
#include "tools/xanarc/ItemDecoding.h"

TPasswordSource::TPasswordSource(const TCommandLine& Args, std::string Archive)
    : Given(Args.Has("-P")), Archive(std::move(Archive)) {
  if (Given) Typed = Args.Value("-P");
}

void TPasswordSource::AttachTo(TXanarc& Archiver) {
  Archiver.Password = Given ? Typed : "";
  if (Given) {
    SkipItemsWithoutPassword(Archiver);
    return;
  }
  Archiver.OnPassword = [this](TObject*, const std::string& Item, std::string& Password, bool& Skip) {
    Skip = !Answer(Item, Password);
  };
}

bool TPasswordSource::Known() {
  const std::lock_guard lock(Asking);
  return !Typed.empty();
}

bool TPasswordSource::Answer(const std::string& Item, std::string& Password) {
  const std::lock_guard lock(Asking);
  // Another worker's item may have been answered meanwhile.
  if (!Typed.empty() && Password != Typed) {
    Password = Typed;
    return true;
  }
  std::string line;
  // A failed read sets NobodyAsked, so every later item is skipped without another prompt.
  if (NobodyAsked || !ReadHiddenLine("[" + Archive + "] " + Item + " password: ", line)) {
    NobodyAsked = true;
    return false;
  }
  if (line.empty()) return false;
  Typed = Password = line;
  return true;
}
