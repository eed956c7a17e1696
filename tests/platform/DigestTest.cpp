/*
 * Compares SHA-256 digests, written as lower-case hex, with fixed values.
 */
#include <gtest/gtest.h>

#include "platform/Digest.h"

TEST(Digest, Sha256KnownValues) {
  EXPECT_EQ(platform::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(platform::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The explicit length keeps the zero byte and the b; a bare literal would end after the a.
  EXPECT_EQ(platform::Sha256Hex(std::string_view("a\0b", 3)),
            "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138");
}
