// Ed25519 signatures (RFC 8032, pure form) of whole streams, in bounded memory.
#pragma once
#include <array>
#include <cstdint>

#include "platform/Stream.h"

using TEd25519Seed = std::array<uint8_t, 32>;
using TEd25519PublicKey = std::array<uint8_t, 32>;
using TEd25519Signature = std::array<uint8_t, 64>;

// Whether Signature is the key's signature of Message, read once from its position to its end.
bool Ed25519Verify(const TEd25519PublicKey& Key, const TEd25519Signature& Signature, TStream& Message);

// A new secret seed from the system's strongest random source.
TEd25519Seed Ed25519NewSeed();
TEd25519PublicKey Ed25519PublicKey(const TEd25519Seed& Seed);
// Reads Message twice from its position to its end, as the deterministic nonce requires.
TEd25519Signature Ed25519Sign(const TEd25519Seed& Seed, TStream& Message);
