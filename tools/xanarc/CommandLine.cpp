// Splits a command's arguments into options and positional arguments.
#include "tools/xanarc/CommandLine.h"

#include <algorithm>

namespace {

bool LooksLikeOption(const std::string& Arg) { return Arg.size() > 1 && Arg[0] == '-'; }

}  // namespace

std::vector<std::string> TCommandLine::List(const std::string& Option) const {
  const auto found = Values.find(Option);
  return found == Values.end() ? std::vector<std::string>{} : found->second;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& Args, const std::vector<TOptionSpec>& Options) {
  TCommandLine parsed;
  bool optionsEnded = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    if (optionsEnded || !LooksLikeOption(arg)) {
      parsed.Positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      parsed.HelpAsked = true;
      continue;
    }
    const auto spec = std::find_if(Options.begin(), Options.end(), [&](const TOptionSpec& o) {
      return arg == o.Name || (o.LongName && arg == o.LongName);
    });
    if (spec == Options.end()) throw EUsageError("unknown option " + arg);
    if (spec->Moved) throw EUsageError(spec->Moved);
    std::vector<std::string>& values = parsed.Values[spec->Name];
    switch (spec->Kind) {
      case TOptionKind::Flag:
        values.assign(1, "");
        break;
      case TOptionKind::Value:
        if (i + 1 >= Args.size()) throw EUsageError("option " + arg + " needs a value");
        values.assign(1, Args[++i]);
        break;
      case TOptionKind::List:
        if (i + 1 >= Args.size() || LooksLikeOption(Args[i + 1])) throw EUsageError("option " + arg + " needs a value");
        while (i + 1 < Args.size() && !LooksLikeOption(Args[i + 1])) values.push_back(Args[++i]);
        break;
    }
  }
  return parsed;
}
