// layout_check.h - test aid: checks that a compiled pattern is a sound node
// list (whole nodes, one final 0, every offset forward onto a node start).
// Used by compile_test.cpp and reference_test.cpp.
#pragma once

#include <set>
#include <string>

#include "regexp.h"

namespace srcfmt::re::testing {

// "" when `p` is sound, otherwise a short description of the first fault.
inline std::string check_layout(const Pattern& p) {
  const auto& code = p.code;
  std::set<size_t> starts;
  std::set<size_t> targets;
  size_t i = 0;
  for (;;) {
    if (i >= code.size()) return "no terminating 0";
    starts.insert(i);
    const int32_t kind = code[i];
    if (kind == 0) break;
    int bases = ((kind & LITERAL) != 0) + ((kind & SPECIAL) != 0) + ((kind & OPERATOR) != 0);
    if (bases != 1 || (kind & ~0x1F) != 0) return "bad kind at " + std::to_string(i);
    if (i + 1 >= code.size()) return "cut node at " + std::to_string(i);
    if ((kind & LITERAL) != 0) {
      const int32_t n = code[i + 1];
      if (n < 1 || i + 2 + static_cast<size_t>(n) > code.size()) {
        return "bad count at " + std::to_string(i);
      }
      for (int32_t k = 0; k < n; ++k) {
        const int32_t c = code[i + 2 + static_cast<size_t>(k)];
        if (c < 1 || c > 255) return "bad character at " + std::to_string(i);
      }
      i += 2 + static_cast<size_t>(n);
    } else if ((kind & SPECIAL) != 0) {
      const std::string syms = "adep^$)";
      if (syms.find(static_cast<char>(code[i + 1])) == std::string::npos) {
        return "bad special at " + std::to_string(i);
      }
      i += 2;
    } else {
      if (i + 2 >= code.size()) return "cut operator at " + std::to_string(i);
      if (code[i + 1] != '(' && code[i + 1] != '|') return "bad operator at " + std::to_string(i);
      if (code[i + 2] <= 0) return "offset not forward at " + std::to_string(i);
      targets.insert(i + static_cast<size_t>(code[i + 2]));
      i += 3;
    }
  }
  if (i + 1 != code.size()) return "slots after the terminating 0";
  for (size_t t : targets) {
    if (starts.count(t) == 0) return "offset into a node: " + std::to_string(t);
  }
  return "";
}

}  // namespace srcfmt::re::testing
