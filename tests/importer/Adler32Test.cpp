// The check value of zlib streams, against zlib's own, on data that makes its
// sums largest (every byte 255), random data and zeros, of every length about
// a step and about the run after which the sums are reduced, from every
// alignment and from any value carried over.
#include "Adler32.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

TEST(Adler32, GivesZlibsValue) {
    std::mt19937 random(32);
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 100; ++n) lengths.push_back(n);
    for (size_t n = 5500; n <= 5600; ++n) lengths.push_back(n);
    lengths.insert(lengths.end(), {11103, 11104, 11105, 100000, size_t(1) << 20});
    for (const int kind : {0, 1, 2}) {
        for (const size_t length : lengths) {
            const size_t offset = length % 4;
            std::vector<uint8_t> data(length + offset);
            for (uint8_t& byte : data) byte = kind == 0 ? 255 : kind == 1 ? uint8_t(random()) : 0;
            const uint32_t start = length % 3 == 0 ? 1 : uint32_t(random() % 65521) << 16 | uint32_t(random() % 65521);
            SCOPED_TRACE("kind " + std::to_string(kind) + ", " + std::to_string(length) + " bytes");
            EXPECT_EQ(swfimport::updateAdler32(start, data.data() + offset, length),
                      uint32_t(adler32_z(start, data.data() + offset, length)));
        }
    }
}
