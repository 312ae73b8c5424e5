// Conversions from the stored form of an item's name to the forms events and paths use.
#pragma once
#include <string>
#include <string_view>

// Stored names are "/" separated; these give the forms that the platform's path rules read.

// "/" turned into the platform's delimiter.
std::string WithPathDelims(const std::string& StoredName);
// The reported form: as WithPathDelims, with one trailing delimiter removed.
std::string ReportedItemName(const std::string& StoredName);
// Where the last part of a "/" separated name begins, as the platform's path rules split its
// WithPathDelims form: after its last "/" or platform delimiter.
size_t LastPartStart(std::string_view Name);
