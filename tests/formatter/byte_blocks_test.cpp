// byte_blocks_test.cpp - the emitter's block-at-a-time byte classes
// (byte_blocks.h) agree with the one-byte definitions they restate: the ASCII
// identifier class of ascii.h and needs_escape, for every byte in every lane
// of a block.
#include "byte_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "ascii.h"

namespace srcfmt::fmt {
namespace {

// Blocks of kScanBlock consecutive byte values starting at every value, so
// every byte stands once in every lane.
template <typename Check>
void for_every_block(Check check) {
  for (int first = 0; first < 256; ++first) {
    char block[kScanBlock];
    for (int i = 0; i < kScanBlock; ++i) block[i] = static_cast<char>((first + i) & 0xFF);
    check(block);
  }
}

TEST(ByteBlocks, IdentifierTabAndHashMasksFollowTheAsciiClasses) {
  for_every_block([](const char* block) {
    const BlockMasks whole = classify_block(block);
    const BlockMasks one = classify_bytes(block, kScanBlock);
    for (int i = 0; i < kScanBlock; ++i) {
      const auto c = static_cast<unsigned char>(block[i]);
      const bool ident = ascii::is_ident(c);
      SCOPED_TRACE(testing::Message() << "byte " << int{c} << " in lane " << i);
      EXPECT_EQ((whole.ident >> i) & 1, ident ? 1u : 0u);
      EXPECT_EQ((whole.word >> i) & 1, ident || c == '#' ? 1u : 0u);
      EXPECT_EQ((whole.tab >> i) & 1, c == '\t' ? 1u : 0u);
      EXPECT_EQ((one.ident >> i) & 1, (whole.ident >> i) & 1);
      EXPECT_EQ((one.word >> i) & 1, (whole.word >> i) & 1);
      EXPECT_EQ((one.tab >> i) & 1, (whole.tab >> i) & 1);
    }
  });
}

#if defined(__SSE2__)
TEST(ByteBlocks, EscapeMaskFollowsNeedsEscape) {
  for_every_block([](const char* block) {
    const uint32_t mask = escape_mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)));
    for (int i = 0; i < kScanBlock; ++i) {
      const auto c = static_cast<unsigned char>(block[i]);
      EXPECT_EQ((mask >> i) & 1, needs_escape(c) ? 1u : 0u) << "byte " << int{c} << " lane " << i;
    }
  });
}
#endif

TEST(Ascii, ClassesAndCaseMappingOnAllBytes) {
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    const bool upper = b >= 'A' && b <= 'Z', lower = b >= 'a' && b <= 'z';
    const bool digit = b >= '0' && b <= '9';
    EXPECT_EQ(ascii::is_ident(c), upper || lower || digit || b == '_') << b;
    EXPECT_EQ(ascii::is_digit(c), digit) << b;
    EXPECT_EQ(ascii::to_lower(c), upper ? b + 32 : b) << b;
    EXPECT_EQ(ascii::to_upper(c), lower ? b - 32 : b) << b;
  }
}

}  // namespace
}  // namespace srcfmt::fmt
