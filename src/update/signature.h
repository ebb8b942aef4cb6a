#pragma once
// Authenticity check of the downloaded updater: a detached Ed25519 signature over the
// whole file, made with the maker's private key, checked against the maker's public key.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace mocheng::update {

inline constexpr size_t kEd25519PublicKeySize = 32;
inline constexpr size_t kEd25519SignatureSize = 64;
// Ed25519 signs the message in one piece, so the file is read whole; nothing the
// updater can be comes near this size, and a larger file is refused unread.
inline constexpr std::uintmax_t kMaxSignedFileSize = 256u * 1024 * 1024;

// True only when `signature` is a valid Ed25519 signature of `message` under `publicKey`
// (32 raw bytes). Any malformed key or signature gives false.
bool verifyEd25519(std::span<const std::byte> message, std::span<const std::byte> signature,
                   std::span<const std::byte> publicKey);

// The same for a file and its signature file (64 raw bytes); false when either cannot be
// read or is larger than allowed.
bool verifyFileSignature(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                         std::span<const std::byte> publicKey);

} // namespace mocheng::update
