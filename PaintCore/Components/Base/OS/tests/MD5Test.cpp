#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "qoMD5.h"

namespace {

std::string digestOf(std::string const& message, size_t chunk)
{
    MD5_CTX context;
    MD5Init(&context);
    for (size_t at = 0; at < message.size(); at += chunk) {
        std::string piece = message.substr(at, chunk);
        MD5Update(&context, reinterpret_cast<unsigned char*>(&piece[0]), static_cast<unsigned int>(piece.size()));
    }
    unsigned char digest[16];
    MD5Final(&context, digest);
    char hex[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

TEST(MD5, MatchesTheReferenceSuite)
{
    const struct
    {
        char const* message;
        char const* digest;
    } suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto const& c : suite) {
        SCOPED_TRACE(c.message);
        // Whole, and fed in pieces that straddle the 64-byte blocks.
        EXPECT_EQ(digestOf(c.message, 1000), c.digest);
        EXPECT_EQ(digestOf(c.message, 7), c.digest);
    }
}

TEST(MD5, PadsAroundTheLengthBoundary)
{
    // Lengths around 56 and 64 bytes move the length field into the same block or a
    // new one; the digest must not depend on how the bytes were fed.
    for (size_t n : {55u, 56u, 63u, 64u, 65u, 119u, 120u}) {
        SCOPED_TRACE(n);
        const std::string message(n, 'q');
        EXPECT_EQ(digestOf(message, n), digestOf(message, 1));
    }
    EXPECT_EQ(digestOf(std::string(1000000, 'a'), 4096), "7707d6ae4e027c70eea2a935c2296f21");
}

} // namespace
