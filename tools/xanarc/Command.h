// How xanarc's subcommands join the program without a central list to edit.
#pragma once
#include <string>
#include <vector>

#include "tools/xanarc/CommandLine.h"

// A subcommand of xanarc. Each command's file registers one, so commands stay independent.
struct XanarcCommand {
  const char* Name;
  const char* Usage;  // the arguments after the command's name
  const char* Help;   // what it does and its options, for `xanarc COMMAND --help`
  std::vector<TOptionSpec> Options;
  size_t MinPositional;
  size_t MaxPositional;
  // Returns the process exit status.
  int (*Run)(const TCommandLine& Args);
};

// Registers a command at program start; used as `static XanarcCommandRegistration r{...};`.
struct XanarcCommandRegistration {
  explicit XanarcCommandRegistration(const XanarcCommand& Command);
};

const std::vector<XanarcCommand>& XanarcCommands();

// Exit statuses, as --help and the README document them; unzip's numbers where one applies.
constexpr int ExitOk = 0;
constexpr int ExitWarning = 1;
constexpr int ExitDamaged = 2;
constexpr int ExitOverMemoryBudget = 6;  // unzip's status for memory it cannot have to decode
constexpr int ExitArchiveNotFound = 9;
constexpr int ExitUsage = 10;
constexpr int ExitNoMatch = 11;
constexpr int ExitDiskFull = 50;
constexpr int ExitInterrupted = 80;
constexpr int ExitUnsupported = 81;
constexpr int ExitBadPassword = 82;

// Quietness: -q leaves out the lines about items that went well, -qq everything but errors.
int QuietLevel(const TCommandLine& Args);
