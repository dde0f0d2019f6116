/*
 * Checks the SHA-256 hex digest against fixed lowercase results, for well-known messages and for
 * runs of 'a' whose lengths sit where the padding changes shape.
 */
#include <string>

#include <gtest/gtest.h>

#include "Swf.h"

namespace {

std::string hashOf(const std::string& s) {
    // The cast is needed because data() points to char, while the hash reads raw bytes.
    return swfimport::sha256Hex(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

}  // namespace

TEST(Sha256, KnownVectors) {
    EXPECT_EQ(hashOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hashOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hashOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1000000 is 15625 blocks of 64 bytes exactly, so the padding fills a block of its own.
    EXPECT_EQ(hashOf(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Lengths around the 55/56-byte padding boundary and whole blocks.
TEST(Sha256, PaddingBoundaries) {
    // Padding adds one marker byte and an eight-byte length: 55 + 9 = 64 fits one block, 56 needs
    // a second; likewise 119 fills two and 120 needs a third.
    const std::pair<size_t, const char*> cases[] = {
        {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {119, "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {120, "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
    };
    for (const auto& [n, digest] : cases) EXPECT_EQ(hashOf(std::string(n, 'a')), digest) << n;
}
