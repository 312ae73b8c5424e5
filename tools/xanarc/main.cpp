// The xanarc program: help, version, and the subcommand named on the command line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "archive/Xanarc.h"
#include "tools/xanarc/Command.h"
#include "tools/xanarc/Interrupt.h"
#include "tools/xanarc/Report.h"

namespace {

// A function-local static is built on first use, so registrations in other files can call this
// during their own static initialisation.
std::vector<XanarcCommand>& Registry() {
  static std::vector<XanarcCommand> commands;
  return commands;
}

// Shown after both the program help and each command's help.
constexpr const char* ExitStatusHelp =
    "Exit status (unzip's numbers where one applies):\n"
    "   0  every selected item was listed, verified or extracted, or kept as --overwrite said\n"
    "   1  a warning: an item skipped for its password while others went well, a link refused,\n"
    "      an item the system refused to write, or an archive read whole from its directory\n"
    "      though bytes follow its end or its comment length misses the end of the file, or an\n"
    "      item whose local header disagrees with the directory while its data match the latter\n"
    "   2  the archive is damaged: its directory had to be rebuilt, or an item's data is bad\n"
    "   6  an item needs more memory to decode than --memory allows\n"
    "   9  the archive is not found, is a folder, or cannot be opened as an archive\n"
    "  10  the command line is wrong\n"
    "  11  a mask matched no item, or -x left none\n"
    "  50  the disk was full\n"
    "  80  interrupted (SIGINT, SIGTERM); the file being written is removed\n"
    "  81  an item uses a method or encryption this build does not decode\n"
    "  82  every selected item was skipped for a wrong or missing password\n"
    "When several apply, the first of 50, 2, 81, 6, 82, 1, 11 counts.\n";

void PrintUsage(std::FILE* To) {
  std::fprintf(To,
               "usage: xanarc COMMAND [OPTIONS] ARGUMENTS\n       xanarc --help | --version\n\n"
               "Commands:\n");
  // Commands appear in name order, because every registration re-sorts the list.
  for (const XanarcCommand& c : XanarcCommands()) std::fprintf(To, "  xanarc %s %s\n", c.Name, c.Usage);
  std::fprintf(To,
               "\nAs with unzip, `xanarc -l`, `-t` and `-z` are list, test and comment.\n"
               "`xanarc COMMAND --help` describes one command.\n");
}

int PrintHelp() {
  std::printf("xanarc reads ZIP archives: it lists, tests and extracts their items.\n\n");
  PrintUsage(stdout);
  std::printf("\n%s", ExitStatusHelp);
  return ExitOk;
}

int PrintVersion() {
  std::string version = TXanarc().CurrentVersion();
  // Trims trailing spaces. If the version is all spaces, npos + 1 wraps to 0 and the whole string
  // is erased.
  version.erase(version.find_last_not_of(' ') + 1);
  std::printf("xanarc %s\n", version.c_str());
  return ExitOk;
}

int PrintCommandHelp(const XanarcCommand& Command) {
  std::printf("usage: xanarc %s %s\n\n%s\n%s", Command.Name, Command.Usage, Command.Help, ExitStatusHelp);
  return ExitOk;
}

int UsageError(const XanarcCommand& Command, const std::string& Message) {
  std::fprintf(stderr, "xanarc: %s: %s\nusage: xanarc %s %s\nTry 'xanarc %s --help'.\n", Command.Name, Message.c_str(),
               Command.Name, Command.Usage, Command.Name);
  return ExitUsage;
}

TCommandLine CheckedCommandLine(const XanarcCommand& Command, const std::vector<std::string>& Args) {
  TCommandLine line = ParseCommandLine(Args, Command.Options);
  // Help skips the argument count check, so "xanarc test --help" works with no archive given.
  if (line.HelpAsked) return line;
  const size_t count = line.Positional.size();
  if (count < Command.MinPositional) throw EUsageError("missing arguments");
  if (count > Command.MaxPositional) throw EUsageError("too many arguments");
  return line;
}

// EUsageError thrown by parsing or by the command itself becomes a usage message and ExitUsage. An
// archive error is reported against the first positional argument, with its own status.
int RunCommand(const XanarcCommand& Command, const std::vector<std::string>& Args) {
  try {
    const TCommandLine line = CheckedCommandLine(Command, Args);
    if (line.HelpAsked) return PrintCommandHelp(Command);
    try {
      return Command.Run(line);
    } catch (const EArchiveError& e) {
      ReportArchiveError(line.Positional[0], e.what());
      return e.Status;
    }
  } catch (const EUsageError& e) {
    return UsageError(Command, e.what());
  }
}

// unzip's letters for what xanarc has commands for.
std::string CommandOfLetter(const std::string& First) {
  // Anything that is not one of these letters is passed through unchanged and looked up as a
  // command name.
  static const std::map<std::string, std::string> letters = {{"-l", "list"}, {"-t", "test"}, {"-z", "comment"}};
  const auto found = letters.find(First);
  return found == letters.end() ? First : found->second;
}

}  // namespace

XanarcCommandRegistration::XanarcCommandRegistration(const XanarcCommand& Command) {
  Registry().push_back(Command);
  // Sorting after each insertion keeps the list ordered whatever order the files' initialisers run
  // in.
  std::sort(Registry().begin(), Registry().end(),
            [](const XanarcCommand& a, const XanarcCommand& b) { return std::strcmp(a.Name, b.Name) < 0; });
}

const std::vector<XanarcCommand>& XanarcCommands() { return Registry(); }

// -qq wins when both are given.
int QuietLevel(const TCommandLine& Args) { return Args.Has("-qq") ? 2 : Args.Has("-q") ? 1 : 0; }

int main(int argc, char** argv) {
  // Set up before any command runs, so an interrupt during any work is handled.
  EndCleanlyOnInterrupt();
  if (argc < 2) {
    PrintUsage(stderr);
    return ExitUsage;
  }
  const std::string first = argv[1];
  // Help and version are checked before command lookup, so they work without any registered
  // command.
  if (first == "--help" || first == "-h" || first == "help") return PrintHelp();
  if (first == "--version" || first == "-V") return PrintVersion();
  const std::string command = CommandOfLetter(first);
  for (const XanarcCommand& c : XanarcCommands())
    if (command == c.Name) return RunCommand(c, std::vector<std::string>(argv + 2, argv + argc));
  // The unknown word is shown as typed, before the letter mapping.
  std::fprintf(stderr, "xanarc: unknown command '%s'\n", first.c_str());
  PrintUsage(stderr);
  return ExitUsage;
}
