// Symbolic links stored by Unix archivers, made as links where they stay inside the destination.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "archive/Item.h"
#include "archive/XATypes.h"
#include "tools/xanarc/ItemDecoding.h"

class TXanarc;

// An item made on Unix whose mode says it is a symbolic link; its data is the link's target.
bool IsStoredLink(const TXAItem& Item);

// Makes the link item Index at Name below Destination ("" for the current folder). A target that
// is absolute, or leads outside the destination from where the link lies (its folders resolved
// as they are on disk), is refused and the link not made. Nothing, with nothing done, where the
// system makes no links for this process: the item is then written as a file.
std::optional<TDecodeResult> ExtractLink(TXanarc& Archiver, int32_t Index, const std::string& Destination,
                                         const std::string& Name, TXAOverwriteMode Overwrite);
