/*
 * Checks a detached Ed25519 signature through OpenSSL's EVP interface, for bytes in memory or for
 * a file on disk. The file variant loads both files under a size limit and passes the bytes to the
 * in-memory check. A failure at any step, from a missing file to an OpenSSL error, comes out as
 * the same false.
 */
#include "update/signature.h"

#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include <openssl/evp.h>

namespace mocheng::update {
namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// The limit is only an upper bound: a signature file of 10 bytes is returned as it is, and the
// exact length check in verifyEd25519 refuses it.
std::optional<std::vector<std::byte>> readWhole(const std::filesystem::path& file, std::uintmax_t limit) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > limit) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::byte> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The file may have shrunk since its size was taken; the rest of the buffer would then be
    // zeros that were never in the file.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
    return bytes;
}

const unsigned char* bytesOf(std::span<const std::byte> s) { return reinterpret_cast<const unsigned char*>(s.data()); }

} // namespace

bool verifyEd25519(std::span<const std::byte> message, std::span<const std::byte> signature,
                   std::span<const std::byte> publicKey) {
    // An empty key ends here too, before OpenSSL is called.
    if (publicKey.size() != kEd25519PublicKeySize || signature.size() != kEd25519SignatureSize) return false;
    std::unique_ptr<EVP_PKEY, PkeyFree> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytesOf(publicKey), publicKey.size()));
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx) return false;
    // Ed25519 hashes internally: no digest is given, and the message goes in one call.
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // Only 1 is a good signature; 0 is a bad one and negative values are errors.
    return EVP_DigestVerify(ctx.get(), bytesOf(signature), signature.size(), bytesOf(message), message.size()) == 1;
}

bool verifyFileSignature(const std::filesystem::path& file, const std::filesystem::path& signatureFile,
                         std::span<const std::byte> publicKey) {
    // The signature comes first because it is at most 64 bytes: when it is missing, the large file
    // is not loaded at all.
    const auto signature = readWhole(signatureFile, kEd25519SignatureSize);
    if (!signature) return false;
    const auto message = readWhole(file, kMaxSignedFileSize);
    if (!message) return false;
    return verifyEd25519(*message, *signature, publicKey);
}

} // namespace mocheng::update
