// Folder items' times, which writing what lies inside a folder would change again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TXanarc;
class TExtractedNames;

// Gives every folder among Items that is on disk below Destination the time its item carries;
// called once everything is written. Links and names that lead outside are left alone.
void RestoreFolderTimes(const TXanarc& Archiver, const std::vector<int32_t>& Items, const std::string& Destination,
                        const TExtractedNames& Names);
