// pattern_listing.cpp - views of a compiled pattern for tests and debugging:
// the compact byte form (compact_bytes) and a readable listing (dump).
// Neither is used while formatting, so they live in the test-support library.
//
// Covered by tests/regexp/compile_test.cpp.
//
// Both walk the node list by its layout (regexp.h) and stop at the first slot
// that does not fit it, so a damaged list is reported, never overrun.
#include "pattern_listing.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace srcfmt::re {
namespace {

constexpr int32_t kByteMax = 127;    // largest count or offset of the byte form
constexpr int32_t kByteMin = -128;   // smallest offset of the byte form
constexpr int32_t kKindMask = 0x1F;  // every kind bit together

// A node's size in slots, or 0 when the slots at `i` are not a whole node.
int32_t node_size(const std::vector<int32_t>& code, size_t i) {
  const size_t left = code.size() - i;
  const int32_t kind = code[i];
  if (kind <= 0 || (kind & ~kKindMask) != 0) return 0;
  int32_t size = 0;
  if ((kind & LITERAL) != 0) {
    if (left < static_cast<size_t>(kLiteralHeadSlots) || code[i + 1] < 1) return 0;
    size = kLiteralHeadSlots + code[i + 1];
  } else if ((kind & SPECIAL) != 0) {
    size = kSpecialSlots;
  } else if ((kind & OPERATOR) != 0) {
    size = kOperatorSlots;
  } else {
    return 0;
  }
  return static_cast<size_t>(size) <= left ? size : 0;
}

bool fits_byte(int32_t v, int32_t lo) {
  return v >= lo && v <= kByteMax;
}

// A character of a literal run, readable and unambiguous inside quotes.
void put_char(std::string& out, int32_t c) {
  if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c == '\n') {
    out += "\\n";
  } else if (c == '\t') {
    out += "\\t";
  } else if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
  } else {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c) & 0xFFu);
    out += buf;
  }
}

void put_flags(std::string& out, int32_t kind) {
  if ((kind & OPTIONAL) != 0) out += " optional";
  if ((kind & HASALT) != 0) out += " hasalt";
}

}  // namespace

bool compact_bytes(const Pattern& p, std::vector<unsigned char>& out) {
  const std::vector<int32_t>& code = p.code;
  out.clear();
  std::vector<unsigned char> b;
  size_t i = 0;
  while (i < code.size()) {
    const int32_t kind = code[i];
    if (kind == 0) {
      if (i + 1 != code.size()) return false;
      b.push_back(0);
      out = std::move(b);
      return true;
    }
    const int32_t size = node_size(code, i);
    if (size == 0) return false;
    b.push_back(static_cast<unsigned char>(kind));
    if ((kind & LITERAL) != 0) {
      if (!fits_byte(code[i + 1], 1)) return false;
      for (int32_t k = 1; k < size; ++k) {
        const int32_t c = code[i + k];
        if (k > 1 && (c < 1 || c > 0xFF)) return false;
        b.push_back(static_cast<unsigned char>(c));
      }
    } else {
      b.push_back(static_cast<unsigned char>(code[i + 1]));
      if ((kind & OPERATOR) != 0) {
        if (!fits_byte(code[i + 2], kByteMin)) return false;
        b.push_back(static_cast<unsigned char>(static_cast<signed char>(code[i + 2])));
      }
    }
    i += static_cast<size_t>(size);
  }
  return false;  // no terminating 0
}

std::string dump(const Pattern& p) {
  const std::vector<int32_t>& code = p.code;
  std::string out;
  size_t i = 0;
  while (i < code.size()) {
    out += std::to_string(i) + ": ";
    const int32_t kind = code[i];
    if (kind == 0) {
      out += "end\n";
      return out;
    }
    const int32_t size = node_size(code, i);
    if (size == 0) {
      out += "bad slot " + std::to_string(kind) + "\n";
      return out;
    }
    if ((kind & LITERAL) != 0) {
      out += "literal " + std::to_string(code[i + 1]) + " \"";
      for (int32_t k = kLiteralHeadSlots; k < size; ++k) put_char(out, code[i + k]);
      out += '"';
    } else if ((kind & SPECIAL) != 0) {
      out += "special ";
      put_char(out, code[i + 1]);
    } else {
      out += code[i + 1] == '(' ? "group ->" : code[i + 1] == '|' ? "alt ->" : "operator? ->";
      out += std::to_string(static_cast<int64_t>(i) + code[i + 2]);
    }
    put_flags(out, kind);
    out += '\n';
    i += static_cast<size_t>(size);
  }
  out += "missing end\n";
  return out;
}

}  // namespace srcfmt::re
