// compile.cpp - the pattern compiler: convexp() turns the text of a pattern
// into the compiled node list described in regexp.h.
//
// Covered by tests/regexp/compile_test.cpp (layouts, listings, odd texts) and
// indirectly by every matcher test, which compiles the patterns it matches.
//
// Compiling works one nesting level at a time.  Each level remembers its most
// recent node (the one a "?" or a following "|" acts on) and the last "|" node
// of the alternation it is building.  While an alternation is open, each "|"
// node holds the distance back to the previous "|" of the same alternation (0
// for the first); closing the alternation walks that chain and turns every
// offset into the distance forward to the current write position, so every
// "|" of one alternation leads past the whole alternation.
//
// The levels are kept on an explicit stack rather than on the call stack, so a
// deeply nested pattern cannot exhaust it while compiling.
#include <cstring>
#include <utility>
#include <vector>

#include "regexp.h"

namespace srcfmt::re {
namespace {

constexpr int32_t kNoNode = -1;  // "no node" in a level's bookkeeping

// The bookkeeping of one nesting level.
struct Level {
  int32_t group = kNoNode;    // the "(" node this level fills; kNoNode at the outermost level
  int32_t recent = kNoNode;   // most recent node of this level
  int32_t lastalt = kNoNode;  // last "|" node of the open alternation
};

// One compilation: the read position and the slots written so far.
struct Compiler {
  const char* ure;            // read position in the pattern text
  std::vector<int32_t> ccre;  // compiled slots; its end is the write position

  int32_t here() const { return static_cast<int32_t>(ccre.size()); }

  // Points every "|" node of the level's open alternation past it.
  void close_alt(Level& lv) {
    int32_t at = lv.lastalt;
    while (at != kNoNode) {
      const int32_t back = ccre[at + 2];
      ccre[at + 2] = here() - at;
      at = back == 0 ? kNoNode : at - back;
    }
    lv.lastalt = kNoNode;
  }

  // Closes the alternation unless its last "|" is the most recent node, in
  // which case the element about to be written is the first of its right side.
  void close_alt_if_behind(Level& lv) {
    if (lv.lastalt != kNoNode && lv.lastalt != lv.recent) close_alt(lv);
  }

  void special(Level& lv, char sym) {
    close_alt_if_behind(lv);
    lv.recent = here();
    ccre.push_back(static_cast<int32_t>(SPECIAL));
    ccre.push_back(sym);
  }

  void literal(Level& lv, unsigned char c) {
    // A literal most recent node is always the last node written: nothing of
    // this level follows it, and a nested group makes itself the most recent.
    if (lv.recent != kNoNode && (ccre[lv.recent] & LITERAL) != 0) {
      ccre.push_back(c);
      ++ccre[lv.recent + 1];
      return;
    }
    lv.recent = here();
    ccre.push_back(static_cast<int32_t>(LITERAL));
    ccre.push_back(1);
    ccre.push_back(c);
  }

  void alternative(Level& lv) {
    // A second "|" in a row is ignored: the first one is still the most
    // recent node and already has the alternation's chain in its offset.
    if (lv.lastalt != kNoNode && lv.lastalt == lv.recent) return;
    if (lv.recent != kNoNode) ccre[lv.recent] |= static_cast<int32_t>(HASALT);
    const int32_t at = here();
    ccre.push_back(static_cast<int32_t>(OPERATOR));
    ccre.push_back('|');
    ccre.push_back(lv.lastalt == kNoNode ? 0 : at - lv.lastalt);
    lv.recent = at;
    lv.lastalt = at;
  }

  // Ends a nested level: its group now leads to the current write position.
  void finish_group(const Level& inner) { ccre[inner.group + 2] = here() - inner.group; }

  void expconv();
};

// Reads the pattern text to its end (or to a ")" at the outermost level).
void Compiler::expconv() {
  std::vector<Level> levels(1);
  while (*ure != '\0') {
    Level& lv = levels.back();
    const char c = *ure++;
    switch (c) {
      case '\\':
        if (*ure == 'a' || *ure == 'd' || *ure == 'e' || *ure == 'p') {
          special(lv, *ure++);
        } else if (*ure == '\0') {
          literal(lv, '\\');  // a backslash that ends the text stands for itself
        } else {
          literal(lv, static_cast<unsigned char>(*ure++));
        }
        break;
      case '^':
      case '$':
        special(lv, c);
        break;
      case '?':
        if (lv.recent != kNoNode) ccre[lv.recent] |= static_cast<int32_t>(OPTIONAL);
        break;
      case '(': {
        close_alt_if_behind(lv);
        Level inner;
        inner.group = here();
        lv.recent = inner.group;
        ccre.push_back(static_cast<int32_t>(OPERATOR));
        ccre.push_back('(');
        ccre.push_back(0);        // set when the group ends
        levels.push_back(inner);  // invalidates lv
        break;
      }
      case ')': {
        close_alt(lv);
        special(lv, ')');
        if (levels.size() == 1) return;  // a ")" without "(" ends the pattern
        finish_group(lv);
        levels.pop_back();
        break;
      }
      case '|':
        alternative(lv);
        break;
      default:
        literal(lv, static_cast<unsigned char>(c));
        break;
    }
  }
  // The text ended: every open level, innermost first, closes its
  // alternation, and every unclosed group runs to the end.
  while (!levels.empty()) {
    close_alt(levels.back());
    if (levels.back().group != kNoNode) finish_group(levels.back());
    levels.pop_back();
  }
}

}  // namespace

std::optional<Pattern> convexp(const char* re) {
  if (re == nullptr || *re == '\0') return std::nullopt;
  Compiler cc{re, {}};
  cc.ccre.reserve(4 * std::strlen(re) + 3);
  cc.ccre.push_back(static_cast<int32_t>(SPECIAL | OPTIONAL));
  cc.ccre.push_back('a');
  cc.expconv();
  cc.ccre.push_back(0);
  Pattern p;
  p.code = std::move(cc.ccre);
  return p;
}

}  // namespace srcfmt::re
