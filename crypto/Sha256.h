// SHA-256 of whole streams, which the signed version page names the release archive by.
#pragma once
#include <array>
#include <cstdint>

#include "platform/Stream.h"

using TSha256Digest = std::array<uint8_t, 32>;

// Reads Stream once from its position to its end, 64 KiB at a time.
TSha256Digest Sha256Of(TStream& Stream);
