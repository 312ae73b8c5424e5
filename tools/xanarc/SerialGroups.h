#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TStoredItem {
  std::string Name;  // as stored, "/" between folders
  bool IsFolder;
};

// Items that must be written one after the other, in archive order, by one worker, because
// they touch one path: the same name, or a file whose name is a folder on another item's path.
// Returns for each item the index of the first item of its group. Names are compared as the
// platform's file systems compare them (FileNameFoldKey), with "\" as a delimiter too.
std::vector<int32_t> SerialGroups(const std::vector<TStoredItem>& Items);
