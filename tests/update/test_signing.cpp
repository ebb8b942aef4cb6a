/*
 * Generates an Ed25519 key pair with OpenSSL's EVP interface and returns its public key and
 * signatures as raw bytes. Each OpenSSL failure is turned into a runtime_error.
 */
#include "test_signing.h"

#include <stdexcept>

namespace mocheng::update::test {

TestSigner::TestSigner() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {
    if (!key_) throw std::runtime_error("no Ed25519 key");
}

std::vector<std::byte> TestSigner::publicKey() const {
    std::vector<std::byte> raw(32);
    // The size goes in as the buffer's capacity and comes back as the length written, hence the
    // resize.
    size_t size = raw.size();
    if (EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &size) != 1)
        throw std::runtime_error("no public key");
    raw.resize(size);
    return raw;
}

std::vector<std::byte> TestSigner::sign(std::span<const std::byte> message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::vector<std::byte> signature(64);
    size_t size = signature.size();
    // Ed25519 hashes internally, so the digest argument must be null and the message is signed in
    // one call.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1)
        throw std::runtime_error("signing failed");
    signature.resize(size);
    return signature;
}

} // namespace mocheng::update::test
