/*
 * Checks signature verification on bytes in memory and on files on disk. Both parts sign with a
 * key pair from the test signer, change one thing and expect a refusal. The unchanged case in each
 * shows that the refusals come from the change.
 */
#include "update/signature.h"

#include "temp_dir.h"
#include "test_signing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace mocheng::update {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::byte>;

// Copies the characters without a terminating zero, which would otherwise become part of the
// signed message.
Bytes bytesOf(std::string_view s) {
    const auto b = std::as_bytes(std::span(s));
    return Bytes(b.begin(), b.end());
}

// Holds all inputs of one verification, so that a case can alter any of them.
struct Signed {
    Bytes message, signature, key;
};

struct TamperCase {
    const char* name;
    std::function<void(Signed&)> tamper;
    bool valid;
};

class VerifyEd25519 : public ::testing::TestWithParam<TamperCase> {};

TEST_P(VerifyEd25519, AcceptsOnlyTheUntouchedSignature) {
    // Static, so the rows that run in one process share a single key pair.
    static const test::TestSigner signer;
    Signed s{bytesOf("#!/bin/sh\necho updater\n"), {}, signer.publicKey()};
    // Signed before the tampering; the other way round the signature would fit the altered
    // message.
    s.signature = signer.sign(s.message);
    GetParam().tamper(s);
    EXPECT_EQ(verifyEd25519(s.message, s.signature, s.key), GetParam().valid);
}

// Wrong lengths must give false just as wrong bits do, such as a signature of 63 bytes. OtherKey
// uses a well-formed key from a second signer, so nothing but the mismatch can make it fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyEd25519,
    ::testing::Values(TamperCase{"Untouched", [](Signed&) {}, true},
                      TamperCase{"MessageByteFlipped", [](Signed& s) { s.message[3] ^= std::byte{1}; }, false},
                      TamperCase{"MessageExtended", [](Signed& s) { s.message.push_back(std::byte{0}); }, false},
                      TamperCase{"SignatureByteFlipped", [](Signed& s) { s.signature[10] ^= std::byte{0x80}; }, false},
                      TamperCase{"SignatureShort", [](Signed& s) { s.signature.pop_back(); }, false},
                      TamperCase{"SignatureEmpty", [](Signed& s) { s.signature.clear(); }, false},
                      TamperCase{"OtherKey", [](Signed& s) { s.key = test::TestSigner().publicKey(); }, false},
                      TamperCase{"KeyEmpty", [](Signed& s) { s.key.clear(); }, false},
                      TamperCase{"KeyAllZero", [](Signed& s) { s.key.assign(32, std::byte{0}); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

class VerifyFileSignature : public ::testing::Test {
protected:
    void SetUp() override {
        write(file(), content_);
        write(sig(), signer_.sign(content_));
    }

    // The size is used as a byte count, so the elements must be one byte wide, as in a string or a
    // byte vector. The stream closes at the end of the statement, so the data is written before
    // verify() reads it.
    template <class Range>
    static void write(const fs::path& p, const Range& data) {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(std::data(data)), std::size(data));
    }
    fs::path file() const { return dir_.path() / "rjxz.exe"; }
    fs::path sig() const { return dir_.path() / "rjxz.exe.sig"; }
    bool verify() const { return verifyFileSignature(file(), sig(), signer_.publicKey()); }

    test::TempDir dir_;
    test::TestSigner signer_;
    // 100003 bytes with a distinct tail, so the file is long and does not end on a round size.
    std::string content_ = std::string(100000, 'x') + "end";
};

TEST_F(VerifyFileSignature, SignedFilePasses) { EXPECT_TRUE(verify()); }

TEST_F(VerifyFileSignature, AlteredFileFails) {
    // Opening for both reading and writing keeps the content, so one byte in the middle changes
    // while the length stays at 100003.
    std::fstream(file(), std::ios::in | std::ios::out | std::ios::binary).seekp(50000).put('y');
    EXPECT_FALSE(verify());
}

TEST_F(VerifyFileSignature, MissingOrMalformedSignatureFileFails) {
    // The first 64 bytes are still a valid signature, so only the total of 65 can cause the
    // refusal.
    auto withSig = signer_.sign(content_);
    withSig.push_back(std::byte{'\n'}); // a signature file must hold the 64 bytes alone
    write(sig(), withSig);
    EXPECT_FALSE(verify());
    fs::remove(sig());
    EXPECT_FALSE(verify());
}

// The signature file stays in place throughout. A directory under the file's name exists but has
// no content to verify, so it must fail like a missing file.
TEST_F(VerifyFileSignature, MissingFileOrDirectoryFails) {
    fs::remove(file());
    EXPECT_FALSE(verify());
    fs::create_directory(file());
    EXPECT_FALSE(verify());
}

} // namespace
} // namespace mocheng::update
