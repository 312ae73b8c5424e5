// The options and arguments of one xanarc command.
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// What follows an option: nothing ("-q"), one value ("-p SECRET"), or every argument up to the
// next option ("-x a.txt b.txt").
enum class TOptionKind { Flag, Value, List };

// One option a command takes, with its long name if it has one.
struct TOptionSpec {
  const char* Name;
  TOptionKind Kind;
  const char* LongName = nullptr;
  // For an earlier spelling that now means something else, or nothing, to this command: the
  // usage error that names the new one.
  const char* Moved = nullptr;
};

// A command line that is wrong; its message says how.
class EUsageError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct TCommandLine {
  std::vector<std::string> Positional;
  // Options seen under their short names, with their values ("" for flags, one per list item).
  std::map<std::string, std::vector<std::string>> Values;
  bool HelpAsked = false;

  bool Has(const std::string& Option) const { return Values.count(Option) != 0; }
  const std::string& Value(const std::string& Option) const { return Values.at(Option).back(); }
  std::vector<std::string> List(const std::string& Option) const;
};

// Options may come anywhere; "--" ends them; "-" alone is an argument. Raises EUsageError for an
// unknown option, a missing value, or an option that moved.
TCommandLine ParseCommandLine(const std::vector<std::string>& Args, const std::vector<TOptionSpec>& Options);
