// The options that test and extract share, each spelt as unzip spells it where unzip has it.
#pragma once
#include <vector>

#include "tools/xanarc/CommandLine.h"

// -x MASK..., -P PASSWORD, --memory MIB, --jobs N (or --threads N), -q, -qq, then Own.
std::vector<TOptionSpec> DecodingOptions(std::vector<TOptionSpec> Own);

// The earlier spellings -p PASSWORD and -j N, which test refuses with their new ones.
extern const TOptionSpec MovedPasswordOption;
extern const TOptionSpec MovedJobsOption;
