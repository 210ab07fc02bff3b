#include "runtime/storage/Md5.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

// The test suite of RFC 1321, appendix A.5.
TEST(Md5, MatchesTheReferenceVectors) {
    struct Case {
        const char* input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(md5Hex(std::string(c.input)), c.digest) << c.input;
        const std::string text(c.input);
        EXPECT_EQ(md5Hex(Bytes(text.begin(), text.end())), c.digest) << c.input;
    }
}

// Bytes are hashed as they are: a zero byte in the middle counts, nothing stops at it.
TEST(Md5, HashesEveryByteIncludingZeros) {
    const Bytes withZero{'a', 0, 'b'};
    EXPECT_NE(md5Hex(withZero), md5Hex(std::string("ab")));
    EXPECT_EQ(md5Hex(withZero).size(), 32u);
}

}  // namespace
}  // namespace rt
