// The options and arguments of one xanarc command.
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// One option a command takes: "-p" with a value, "-v" alone.
struct TOptionSpec {
  const char* Name;
  bool TakesValue;
};

// A command line that is wrong; its message says how.
class EUsageError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct TCommandLine {
  std::vector<std::string> Positional;
  std::map<std::string, std::string> Values;  // options seen, with their values ("" for flags)
  bool HelpAsked = false;

  bool Has(const std::string& Option) const { return Values.count(Option) != 0; }
  const std::string& Value(const std::string& Option) const { return Values.at(Option); }
};

// Options may come anywhere; "--" ends them. Raises EUsageError for an unknown option or a
// missing value.
TCommandLine ParseCommandLine(const std::vector<std::string>& Args, const std::vector<TOptionSpec>& Options);
