// Splits a command's arguments into options and positional arguments.
#include "tools/xanarc/CommandLine.h"

#include <algorithm>

namespace {

bool LooksLikeOption(const std::string& Arg) { return Arg.size() > 1 && Arg[0] == '-'; }

}  // namespace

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
    const auto spec = std::find_if(Options.begin(), Options.end(), [&](const TOptionSpec& o) { return arg == o.Name; });
    if (spec == Options.end()) throw EUsageError("unknown option " + arg);
    if (!spec->TakesValue) {
      parsed.Values[arg] = "";
      continue;
    }
    if (i + 1 >= Args.size()) throw EUsageError("option " + arg + " needs a value");
    parsed.Values[arg] = Args[++i];
  }
  return parsed;
}
