// match.cpp - the pattern matcher: expmatch() walks a compiled pattern over
// one line, and the two comparisons (exact_strncmp, lc_strncmp) it and the
// keyword test use for literal text.
//
// Covered by tests/regexp/match_test.cpp (the case table, long patterns,
// comparisons) and tests/regexp/reference_test.cpp (agreement with an
// independent slow interpreter on generated patterns and lines).
//
// How a walk goes.  One call walks the nodes of one nesting level in order,
// from the node it is given, with `matched` (the outcome of the last element)
// false at the start:
//   - a literal run, "$", "^" or "\d" either matches (moving on over what it
//     matched) or fails; a failed element with HASALT lets the following "|"
//     try its right side, a failed optional one counts as matched, any other
//     failure ends the call with no match;
//   - a group matches its contents by a nested call;
//   - a "|" skips past the whole alternation when `matched`, and otherwise
//     goes on into its right side;
//   - "\e" ends the call with no match when the escape flag is set;
//   - ")" and the final 0 end the call with a match where the walk stands.
// "\a" and "\p" never hand back to the loop: each tries the rest of its level
// by nested calls from one position after another (the shortest any-text or
// name first) and ends the call with the first success, or with no match when
// it reaches the end of the text, finds the rest matching at once where that
// is not allowed, or (for "\p") meets a character that cannot be in a name.
// So every call ends: the loop only moves forward through the nodes (every
// offset points forward, see compile.cpp), and the "\a"/"\p" loops move
// forward through the line.
//
// Every compiled pattern starts with an optional "\a", so a top-level call is
// a forward search whose start position ends up in the caller's start slot.
//
// The escape flag (ctx.escaped) is the only state that outlives a call.  A
// nested call's outcome depends on (position, node, escape flag on entry)
// alone, which is what a later cache of nested results would key on.
#include <algorithm>
#include <cstring>
#include <vector>

#include "regexp.h"

namespace srcfmt::re {
namespace {

// Literal characters handed to re_strncmp at once.  A run is compared in
// pieces of this size; both comparisons look at one character at a time and
// stop at the first difference, so the pieces agree with one whole compare.
constexpr int32_t kCompareChunk = 64;

bool is_ident(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// One expmatch call and all its nested calls.
struct Walker {
  MatchContext& ctx;                 // line start, escape flag, comparison
  const std::vector<int32_t>& code;  // the compiled pattern (ends with a 0 slot)
  const char** strtptr;              // caller's start slot, or null
  char* mstring;                     // caller's name buffer, or null
  const char* name_end = nullptr;    // where the last "\p" gave up at a non-identifier
                                     // character after trying the rest there (else null)

  // Walks from node `i` at position `s`; the position after the match or null.
  const char* walk(const char* s, size_t i);

  const char* fail() {
    if (strtptr != nullptr) *strtptr = nullptr;
    return nullptr;
  }
  bool literal_equal(const char* s, size_t i) const;
  const char* any_text(const char* s, size_t i);
  const char* name(const char* s, size_t i);
};

// An element at a node of kind `kind` did not match.  With HASALT the next
// "|" decides; an optional element counts as matched.  False when neither
// applies and the call must fail.
bool missed(int32_t kind, bool& matched) {
  if ((kind & HASALT) != 0) {
    matched = false;
    return true;
  }
  if ((kind & OPTIONAL) != 0) {
    matched = true;
    return true;
  }
  return false;
}

// Compares the n characters of a literal run with the text at `s`, as
// ctx.re_strncmp does.
bool run_equal(const MatchContext& ctx, const char* s, const int32_t* run, int32_t n) {
  // The two comparisons of this module, done in place.  A run's characters
  // are 1-255, so the end of the text differs from every one of them, as in
  // strncmp and lc_strncmp.
  if (ctx.re_strncmp == exact_strncmp) {
    for (int32_t k = 0; k < n; ++k)
      if (static_cast<unsigned char>(s[k]) != run[k]) return false;
    return true;
  }
  if (ctx.re_strncmp == lc_strncmp) {
    for (int32_t k = 0; k < n; ++k) {
      unsigned char c = static_cast<unsigned char>(s[k]);
      if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
      if (c != run[k]) return false;
    }
    return true;
  }
  char piece[kCompareChunk];
  for (int32_t done = 0; done < n;) {
    const int32_t m = std::min(n - done, kCompareChunk);
    for (int32_t k = 0; k < m; ++k) piece[k] = static_cast<char>(run[done + k]);
    if (ctx.re_strncmp(s + done, piece, m) != 0) return false;
    done += m;
  }
  return true;
}

bool Walker::literal_equal(const char* s, size_t i) const {
  return run_equal(ctx, s, &code[i + kLiteralHeadSlots], code[i + 1]);
}

const char* Walker::walk(const char* s, size_t i) {
  if (strtptr != nullptr) *strtptr = nullptr;
  bool matched = false;
  for (;;) {
    const int32_t kind = code[i];
    if (kind == 0) return s;
    if ((kind & LITERAL) != 0) {
      const int32_t n = code[i + 1];
      if (literal_equal(s, i)) {
        matched = true;
        s += n;
      } else if (!missed(kind, matched)) {
        return fail();
      }
      i += static_cast<size_t>(kLiteralHeadSlots + n);
      continue;
    }
    if ((kind & OPERATOR) != 0) {
      // Told apart by the symbol: "|?" has the same kind as an optional group.
      if (code[i + 1] == '(') {
        const char* r = walk(s, i + kOperatorSlots);
        if (r != nullptr) {
          matched = true;
          s = r;
        } else if (!missed(kind, matched)) {
          return fail();
        }
        i += static_cast<size_t>(code[i + 2]);
      } else {
        i += static_cast<size_t>(matched ? code[i + 2] : kOperatorSlots);
      }
      continue;
    }
    switch (code[i + 1]) {
      case '$':
        if (*s == '\n') {
          ++s;
          matched = true;
        } else if (*s == '\0') {
          matched = true;
        } else if (!missed(kind, matched)) {
          return fail();
        }
        break;
      case '^':
        if (s == ctx.start) {
          matched = true;
        } else if (!missed(kind, matched)) {
          return fail();
        }
        break;
      case 'd': {
        const char* from = s;
        while (*s == ' ' || *s == '\t') ++s;
        if (s != from || s == ctx.start || *s == '\n' || *s == '\0') {
          matched = true;
        } else if (!missed(kind, matched)) {
          return fail();
        }
        break;
      }
      case 'e':
        if (ctx.escaped) return fail();
        break;
      case ')':
        return s;
      case 'a':
        return any_text(s, i);
      case 'p':
        return name(s, i);
      default:
        return fail();  // not a node convexp writes
    }
    i += kSpecialSlots;
  }
}

// Where the rest of an any-text can match, for the common kinds of rest
// that fail at once, without touching the escape flag, at most positions.
enum class Rest {
  kAnywhere,     // no shortcut: try every position
  kFirstChar,    // a plain literal run: only where its first character stands
  kLineEnd,      // a plain "$": only at a line feed or the end of the text
  kLineStart,    // a plain "^": only at the line's first position
  kUnescapedRun,  // "\e" and a plain literal run: only where the run's first
                  // character stands (compared as the run compares it)
  kName           // "\p": a failed name says how far the names it tried reach
};

Rest rest_kind(const std::vector<int32_t>& code, size_t next) {
  const int32_t kind = code[next];
  if (kind == static_cast<int32_t>(LITERAL)) return Rest::kFirstChar;
  // A name behaves alike whatever its flags (it returns by itself).
  if ((kind & ~static_cast<int32_t>(OPTIONAL | HASALT)) == static_cast<int32_t>(SPECIAL) &&
      code[next + 1] == 'p')
    return Rest::kName;
  if (kind != static_cast<int32_t>(SPECIAL)) return Rest::kAnywhere;
  switch (code[next + 1]) {
    case '$':
      return Rest::kLineEnd;
    case '^':
      return Rest::kLineStart;
    case 'e':
      return code[next + kSpecialSlots] == static_cast<int32_t>(LITERAL) ? Rest::kUnescapedRun
                                                                         : Rest::kAnywhere;
    case 'p':
      return Rest::kName;
    default:
      return Rest::kAnywhere;
  }
}

// True when a "\p" node stands anywhere after node `i` (so a nested walk
// could write the caller's name buffer).
bool name_after(const std::vector<int32_t>& code, size_t i) {
  for (size_t k = i; code[k] != 0;) {
    const int32_t kind = code[k];
    if ((kind & LITERAL) != 0) {
      k += static_cast<size_t>(kLiteralHeadSlots + code[k + 1]);
    } else if ((kind & OPERATOR) != 0) {
      k += kOperatorSlots;
    } else {
      if (code[k + 1] == 'p') return true;
      k += kSpecialSlots;
    }
  }
  return false;
}

// The escape flag after the any-text has passed over [from, to) one
// character at a time, each failing: a backslash flips it, anything else
// clears it.  Only the backslashes right before `to` count, and the flag
// from before only when all of [from, to) are backslashes.
bool passed_flag(const char* from, const char* to, bool escaped) {
  const char* p = to;
  while (p != from && p[-1] == '\\') --p;
  const bool odd = ((to - p) & 1) != 0;
  return p == from ? escaped != odd : odd;
}

// "\a": the shortest text after which the rest of the level matches.
const char* Walker::any_text(const char* s, size_t i) {
  const size_t next = i + kSpecialSlots;
  const bool optional = (code[i] & OPTIONAL) != 0;
  const Rest rest = rest_kind(code, next);
  // The character the rest needs first, for kFirstChar and kUnescapedRun.
  const size_t run = rest == Rest::kUnescapedRun ? next + kSpecialSlots : next;
  const char first = rest == Rest::kFirstChar || rest == Rest::kUnescapedRun
                         ? static_cast<char>(code[run + kLiteralHeadSlots])
                         : '\0';
  // In a case-ignoring language the run after "\e" compares case-insensitively,
  // so an upper-case letter of the text can stand for its first character.
  const char upper = ctx.re_strncmp == exact_strncmp || first < 'a' || first > 'z'
                         ? first
                         : static_cast<char>(first - 'a' + 'A');
  const bool folding = ctx.re_strncmp == exact_strncmp || ctx.re_strncmp == lc_strncmp;
  // A name that failed at position s1 after running to a non-identifier
  // character e tried the rest at every position up to e, every one after
  // s1 with the escape flag clear.  The names from s1 + 1 to e would try the
  // same positions with the same flag (each failed name and each identifier
  // character passed clears it), fail the same way and leave the flag as the
  // first one left it; so they are skipped, unless the rest holds a name of
  // its own that could write the name buffer on the way.
  const bool skip_names = rest == Rest::kName && !name_after(code, next + kSpecialSlots);
  const bool name_optional = (code[next] & OPTIONAL) != 0;
  for (const char* s1 = s;; ++s1) {
    switch (rest) {
      case Rest::kFirstChar:
        // Skip to the run's first character exactly (also in a case-ignoring
        // language), and without touching the escape flag.
        s1 = std::strchr(s1, first);
        if (s1 == nullptr) return fail();
        break;
      case Rest::kLineEnd: {
        // The positions passed fail at "$" and update the flag as below.
        const char* to = std::strchr(s1, '\n');
        if (to == nullptr) to = s1 + std::strlen(s1);
        ctx.escaped = passed_flag(s1, to, ctx.escaped);
        s1 = to;
        break;
      }
      case Rest::kLineStart:
        // Every later position fails at "^"; the last one passed is the end
        // of the text, which clears the flag.
        if (s1 != ctx.start) {
          ctx.escaped = false;
          return fail();
        }
        break;
      case Rest::kUnescapedRun:
        if (folding) {
          const char* to = s1;
          while (*to != first && *to != upper && *to != '\0') ++to;
          ctx.escaped = passed_flag(s1, to, ctx.escaped);
          s1 = to;
        }
        break;
      case Rest::kName:
        // A required name cannot start at a character that is neither an
        // identifier character nor a backslash: it fails there whatever the
        // rest does, and passing that character clears the flag.
        if (skip_names && !name_optional) {
          while (!is_ident(static_cast<unsigned char>(*s1)) && *s1 != '\\') {
            ctx.escaped = false;
            if (*s1 == '\0') return fail();
            ++s1;
          }
        }
        break;
      case Rest::kAnywhere:
        break;
    }
    name_end = nullptr;
    const char* r = walk(s1, next);
    if (r != nullptr) {
      if (s1 == s && !optional) return fail();
      if (strtptr != nullptr) *strtptr = s1;
      return r;
    }
    if (skip_names && name_end != nullptr && name_end > s1) s1 = name_end;
    ctx.escaped = *s1 == '\\' ? !ctx.escaped : false;
    if (*s1 == '\0') return fail();
  }
}

// True when the level from node `next` cannot match at an identifier
// character and fails there at once: it begins with a plain literal run
// whose first character is no identifier character, possibly after a "\d"
// (which passes nothing at an identifier character).  Only for the two
// built-in comparisons, under which an identifier character never equals
// another character.
bool fails_at_ident(const std::vector<int32_t>& code, size_t next, const MatchContext& ctx) {
  if (ctx.re_strncmp != exact_strncmp && ctx.re_strncmp != lc_strncmp) return false;
  size_t k = next;
  const int32_t kind = code[k];
  if ((kind == static_cast<int32_t>(SPECIAL) || kind == static_cast<int32_t>(SPECIAL | OPTIONAL)) &&
      code[k + 1] == 'd')
    k += kSpecialSlots;
  return code[k] == static_cast<int32_t>(LITERAL) &&
         !is_ident(static_cast<unsigned char>(code[k + kLiteralHeadSlots]));
}

// "\p": the shortest non-empty identifier run after which the rest matches.
const char* Walker::name(const char* s, size_t i) {
  const size_t next = i + kSpecialSlots;
  const bool optional = (code[i] & OPTIONAL) != 0;
  // When the rest fails at every identifier character, the name can only
  // end at the first other character; the ones passed clear the flag.
  const bool to_run_end = fails_at_ident(code, next, ctx);
  for (const char* s1 = s;; ++s1) {
    if (to_run_end) {
      while (is_ident(static_cast<unsigned char>(*s1))) {
        ctx.escaped = false;
        ++s1;
      }
    }
    const char* r = walk(s1, next);
    if (r != nullptr) {
      if (s1 != s) {
        if (mstring != nullptr) {
          const size_t len = static_cast<size_t>(s1 - s);
          std::memcpy(mstring, s, len);
          mstring[len] = '\0';
        }
        return r;
      }
      if (optional) return r;
      name_end = nullptr;
      return fail();
    }
    if (!is_ident(static_cast<unsigned char>(*s1))) {
      name_end = s1;
      return fail();
    }
    ctx.escaped = false;
  }
}

// The characters (and in `n` their count) when the pattern is nothing but
// one plain literal run after its leading any-text, the commonest form of
// start and end patterns ("{", "/*", "*/"); null for any other form.
const int32_t* plain_run(const std::vector<int32_t>& code, int32_t& n) {
  if (code.size() < 6 || code[0] != static_cast<int32_t>(OPTIONAL | SPECIAL) || code[1] != 'a' ||
      code[2] != static_cast<int32_t>(LITERAL))
    return nullptr;
  n = code[3];
  if (n < 1 || code.size() != static_cast<size_t>(5 + n) || code[4 + n] != 0 || code[4] == 0)
    return nullptr;
  return &code[4];
}

// The search the walk makes for such a pattern, without the walk: the
// candidates are the places of the run's first character (found exactly);
// a failed candidate sets the escape flag as the any-text does.
const char* find_run(MatchContext& ctx, const char* s, const int32_t* run, int32_t n,
                     const char** strtptr) {
  const char first = static_cast<char>(run[0]);
  for (const char* s1 = s;; ++s1) {
    s1 = std::strchr(s1, first);
    if (s1 == nullptr) break;
    if (run_equal(ctx, s1, run, n)) {
      if (strtptr != nullptr) *strtptr = s1;
      return s1 + n;
    }
    ctx.escaped = *s1 == '\\' ? !ctx.escaped : false;
  }
  if (strtptr != nullptr) *strtptr = nullptr;
  return nullptr;
}

}  // namespace

int exact_strncmp(const char* s1, const char* s2, int n) {
  return n <= 0 ? 0 : std::strncmp(s1, s2, static_cast<size_t>(n)) != 0;
}

int lc_strncmp(const char* s1, const char* s2, int len) {
  for (int k = 0; k < len; ++k) {
    unsigned char c = static_cast<unsigned char>(s1[k]);
    if (c == '\0') return 1;  // the end of the source differs from everything
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(s2[k])) return 1;
  }
  return 0;
}

const char* expmatch(MatchContext& ctx, const char* s, const Pattern* re, const char** strtptr,
                     char* mstring) {
  if (strtptr != nullptr) *strtptr = nullptr;
  if (re == nullptr || re->code.empty() || s == nullptr) return nullptr;
  int32_t n = 0;
  if (const int32_t* run = plain_run(re->code, n)) return find_run(ctx, s, run, n, strtptr);
  Walker w{ctx, re->code, strtptr, mstring};
  return w.walk(s, 0);
}

}  // namespace srcfmt::re
