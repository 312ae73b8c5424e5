// The items a command line names: masks that select, -x masks that leave out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/xanarc/CommandLine.h"

class TXanarc;

struct TItemChoice {
  std::vector<int32_t> Items;          // in archive order
  std::vector<bool> Chosen;            // by item index
  std::vector<std::string> Unmatched;  // masks that matched no item
  bool NothingLeft = false;            // the archive has items, none is chosen
};

// Every item when no mask is given. A mask matches an item's whole name or its last part, as the
// component's search does; an item that an -x mask matches is left out.
TItemChoice ChooseItems(TXanarc& Archiver, const std::vector<std::string>& Masks,
                        const std::vector<std::string>& Exclusions);

// The bytes of the chosen items, once decoded.
uint64_t ChosenSize(const TXanarc& Archiver, const TItemChoice& Choice);

// The masks of a command line: the arguments after ARCHIVE.
std::vector<std::string> MasksOf(const TCommandLine& Args);

// Tells on standard error which masks matched nothing; true when the choice is short of one.
bool ReportNoMatch(const TItemChoice& Choice, const std::string& Archive);
