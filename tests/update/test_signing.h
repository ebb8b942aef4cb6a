#pragma once
// Ed25519 keys and signatures made in the test, standing in for the maker's.

#include <openssl/evp.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace mocheng::update::test {

class TestSigner {
public:
    TestSigner(); // a fresh key pair
    std::vector<std::byte> publicKey() const;
    std::vector<std::byte> sign(std::span<const std::byte> message) const;
    std::vector<std::byte> sign(std::string_view message) const { return sign(std::as_bytes(std::span(message))); }

private:
    struct Free {
        void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    };
    std::unique_ptr<EVP_PKEY, Free> key_;
};

} // namespace mocheng::update::test
