// What following a started program means on every system: one owner of its handle at a time.
#include "platform/Processes.h"

#include <utility>

TStartedProgram::TStartedProgram(TStartedProgram&& Other) noexcept : Handle(Other.Handle), Known(Other.Known) {
  Other.Handle = 0;
  Other.Known = psFailed;
}

TStartedProgram& TStartedProgram::operator=(TStartedProgram&& Other) noexcept {
  std::swap(Handle, Other.Handle);
  std::swap(Known, Other.Known);
  return *this;
}
