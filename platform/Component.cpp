// The one default that every persistent object shares: refusing an assignment it cannot make.
#include "platform/Component.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

#include "platform/Exception.h"

namespace {

std::string ClassName(const TObject& Object) {
  const char* mangled = typeid(Object).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? demangled.get() : mangled;
}

}  // namespace

void TPersistent::Assign(const TPersistent& Source) {
  throw Exception("Cannot assign a " + ClassName(Source) + " to a " + ClassName(*this));
}
