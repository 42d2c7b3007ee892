// ascii.h - the plain ASCII character classes every stage uses.
//
// The classes are ASCII only, whatever the locale: a byte of 128 or above is
// never a letter, digit or identifier character.  Copies done with SSE2 for
// speed carry the tag SYNC(ascii-ident) and are checked against these on all
// 256 bytes by tests/formatter/byte_blocks_test.cpp.
#pragma once

namespace srcfmt::ascii {

// SYNC(ascii-ident)
constexpr bool is_digit(unsigned char c) {
  return c >= '0' && c <= '9';
}
constexpr bool is_upper(unsigned char c) {
  return c >= 'A' && c <= 'Z';
}
constexpr bool is_letter(unsigned char c) {
  return is_upper(c) || (c >= 'a' && c <= 'z');
}
// Letters, digits and "_": the characters of identifiers, keys and names.
constexpr bool is_ident(unsigned char c) {
  return is_letter(c) || is_digit(c) || c == '_';
}
// a-z raised; every other byte as it is.
constexpr unsigned char to_upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
// A-Z lowered; every other byte as it is.
constexpr unsigned char to_lower(unsigned char c) {
  return is_upper(c) ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Length of the identifier run a keyword at `s` must match: its first
// character, whatever it is, and the identifier characters right after it.
// The keyword index keys keywords by it and the emitter measures source text
// by it, so the two agree by construction.
inline int ident_run(const char* s) {
  int n = 1;
  while (is_ident(static_cast<unsigned char>(s[n]))) ++n;
  return n;
}

}  // namespace srcfmt::ascii
