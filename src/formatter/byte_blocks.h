// byte_blocks.h - the emitter's byte classes, one byte at a time and a block
// of kScanBlock bytes at a time (SSE2 where the machine has it): which bytes
// need the translation table, which are identifier characters, "#" or tabs.
// The block forms restate the one-byte forms for speed; both are checked
// against each other on all 256 bytes in every lane by
// tests/formatter/byte_blocks_test.cpp.
#pragma once

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ascii.h"

namespace srcfmt::fmt {

// The bytes that may be written as something other than themselves: the
// control characters (the tab, written as itself, among them) and DEL,
// " # $ % & ' - / < > \\ ^ _ { | } ~, and every byte of 128 or above (which
// stands for itself only inside well-formed UTF-8).  Every other byte is
// copied as it is.
// SYNC(printtab): checked against the table by emitter.cpp; escape_mask is
// checked against it on all 256 bytes by tests/formatter/byte_blocks_test.cpp.
constexpr bool needs_escape(int c) {
  return c < 32 || (c >= '"' && c <= '\'') || (c >= '^' && c <= '_') || c >= '{' || c == '-' ||
         c == '/' || c == '<' || c == '>' || c == '\\';
}

#if defined(__SSE2__)
// Bit i set when byte i of the block v needs_escape.
inline uint32_t escape_mask(__m128i v) {
  const auto range = [v](unsigned char lo, unsigned char hi) {
    const __m128i x = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(lo)));
    return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(static_cast<char>(hi - lo))), x);
  };
  const auto is = [v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
  const __m128i r = _mm_or_si128(_mm_or_si128(range(0, 31), range('"', '\'')),
                                 _mm_or_si128(range('^', '_'), range('{', 255)));
  const __m128i one = _mm_or_si128(_mm_or_si128(is('-'), is('/')),
                                   _mm_or_si128(_mm_or_si128(is('<'), is('>')), is('\\')));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(r, one)));
}
#endif

// What putKcp must look at more closely for each byte (bits).
enum ByteClass : unsigned char {
  kIdent = 1,  // an identifier character: letter, digit or "_"
  kHash = 2,   // "#": a keyword may start here, but it is no identifier character
  kTab = 4,    // starts a tab run
};

constexpr std::array<unsigned char, 256> make_classes() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    t[c] = ascii::is_ident(static_cast<unsigned char>(c)) ? kIdent
           : c == '#'                                     ? kHash
           : c == '\t'                                    ? kTab
                                                          : 0;
  }
  return t;
}

inline constexpr std::array<unsigned char, 256> classes = make_classes();

inline constexpr int kScanBlock = 16;  // bytes classified at once

// Bit i of each mask describes the byte at p + i (i < len).
struct BlockMasks {
  uint32_t ident;  // identifier characters
  uint32_t word;   // identifier characters and "#"
  uint32_t tab;    // tabs
};

inline BlockMasks classify_bytes(const char* p, int len) {
  BlockMasks m{0, 0, 0};
  for (int i = 0; i < len; ++i) {
    const unsigned char k = classes[static_cast<unsigned char>(p[i])];
    m.ident |= static_cast<uint32_t>(k & kIdent) << i;
    m.word |= static_cast<uint32_t>((k & (kIdent | kHash)) != 0) << i;
    m.tab |= static_cast<uint32_t>((k & kTab) != 0) << i;
  }
  return m;
}

// The same for a whole block of kScanBlock bytes.  SYNC(ascii-ident): the
// SSE2 form restates ascii::is_ident.
inline BlockMasks classify_block(const char* p) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Unsigned range tests: x - lo <= hi - lo.
  const __m128i l = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(l, _mm_set1_epi8(25)), l);
  const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
  const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d);
  const __m128i id =
      _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
  const __m128i hash = _mm_cmpeq_epi8(v, _mm_set1_epi8('#'));
  BlockMasks m;
  m.ident = static_cast<uint32_t>(_mm_movemask_epi8(id));
  m.word = m.ident | static_cast<uint32_t>(_mm_movemask_epi8(hash));
  m.tab = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
  return m;
#else
  return classify_bytes(p, kScanBlock);
#endif
}

}  // namespace srcfmt::fmt
