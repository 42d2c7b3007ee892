// match.cpp - the pattern matcher: expmatch() walks a compiled pattern over
// one line, and the comparison (re_strncmp, exact or lc_strncmp) it and the
// keyword test use for literal text.
//
// Covered by tests/regexp/match_test.cpp (the case table, long patterns,
// comparisons), tests/regexp/reference_test.cpp (agreement with an
// independent slow interpreter on generated patterns and lines, remembering
// on and off) and tests/regexp/bound_test.cpp (step counts of patterns that
// are slow without remembering).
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
// alone.
//
// Remembering.  Nested "\a" and "\p" try every length of the first, then
// for each every length of the second, and so on: as written that takes time
// exponential in their number («\a\a\a\a\a\a\a\a\az» on a line of 511
// characters without «z»).  So a call that has taken more than
// ctx.memo_after steps starts remembering what its loops do.  Two kinds of
// state are remembered, each for the node i of a "\a" or "\p", a position p
// and the escape flag e there: the element as the walk reaches it at p (its
// whole loop), and its loop standing at the top of a round at p whose success
// counts (every round but the first of a non-optional loop: the rest of the
// loop).  What either does depends on (i, p, e) alone, the line, pattern and
// comparison being fixed for the call, whichever walk brought it there.  Its
// effects are the end it returns, where it succeeded, the start slot and the
// escape flag it leaves, and the last name it writes (the text up to the
// terminator is all a name buffer holds).  The first loop to reach a state
// notes it as pending; when that loop ends, every state it noted gets the
// outcome; a loop or walk reaching a remembered state replays the effects
// and stops.  So each state is worked out once, and a call takes
// O(loop nodes x positions x pattern size) nodes and rounds, plus the quick
// scans of "\a" (at most one per state worked out, each at most the rest of
// the text).  The leading "\a" of node 0 runs once per call and is never
// remembered.  The rows and the pending list have fixed maximum sizes: past
// them states are simply worked out again, so no result depends on them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "ascii.h"
#include "regexp.h"
#include "text_limits.h"

namespace srcfmt::re {
namespace {

constexpr int32_t kNone = -1;                  // no position, or no name, in a remembered outcome
constexpr int64_t kMemoMaxOffset = INT32_MAX;  // farthest remembered offset from the call's start
// Positions a row holds at most: a whole line piece and its terminator, so
// on the lines the formatter hands over no position takes another's place.
constexpr size_t kMemoWindow = size_t{kLineMax} + 1;
constexpr size_t kMemoMaxBytes = size_t{4} << 20;    // rows of one call together, at most
constexpr size_t kMemoMaxPending = size_t{1} << 16;  // loop states awaiting their outcome at once

// What a remembered state stands for.
enum class Held : uint8_t {
  kRound = 0,  // a loop at the top of a round whose success counts: the rest of the loop
  kWhole = 1,  // a "\a" or "\p" reached by the walk: the whole loop from its first round
};

// A loop at a position: what the rest of the call's work there depends on.
struct State {
  size_t node;   // the "\a" or "\p" node
  Held held;     // what the state stands for
  bool escaped;  // the escape flag there
  int32_t off;   // the position, as an offset from the call's start
};

// What a loop did from one state on.  Offsets count from the call's start.
struct Remembered {
  int32_t off = kNone;       // the state's offset; kNone while the entry is free
  int32_t end = kNone;       // offset just after the match, or kNone
  int32_t at = kNone;        // offset where the loop succeeded, or kNone
  int32_t slot = kNone;      // the start slot afterwards, or kNone
  int32_t name_at = kNone;   // offset of the last name written
  int32_t name_len = kNone;  // its length, or kNone when none was written
  bool escaped = false;      // the escape flag afterwards
};

// Remembered outcomes: for every loop node, a row per kind of state and
// escape flag, made when first needed, holding a position for every
// character from the call's start to the end of the text and its
// terminator, but at most kMemoWindow (a position p is kept at p modulo the
// row's width, so on longer texts a later position takes an earlier one's
// place).  Once the rows reach kMemoMaxBytes no new row is made and their
// states are not kept.
class Memo {
 public:
  Memo(size_t nodes, const char* text) : nodes_(nodes), text_(text) {}

  const Remembered* find(const State& st) const {
    const std::vector<Remembered>* row = row_of(st);
    if (row == nullptr || row->empty()) return nullptr;
    const Remembered& m = (*row)[static_cast<size_t>(st.off) % width_];
    return m.off == st.off ? &m : nullptr;
  }

  void add(const State& st, Remembered m) {
    if (first_row_.empty()) {
      first_row_.assign(nodes_, 0);
      while (width_ + 1 < kMemoWindow && text_[width_] != '\0') ++width_;
      ++width_;  // the terminator's position
    }
    if (first_row_[st.node] == 0) {
      rows_.resize(rows_.size() + kRowsPerNode);
      first_row_[st.node] = rows_.size() - kRowsPerNode + 1;
    }
    std::vector<Remembered>& row = *row_of(st);
    if (row.empty()) {
      const size_t bytes = width_ * sizeof(Remembered);
      if (bytes_ + bytes > kMemoMaxBytes) return;
      row.assign(width_, Remembered{});
      bytes_ += bytes;
    }
    m.off = st.off;
    row[static_cast<size_t>(st.off) % width_] = m;
  }

 private:
  static constexpr size_t kRowsPerNode = 4;  // two kinds of state, two escape flags

  std::vector<Remembered>* row_of(const State& st) {
    if (first_row_.empty() || first_row_[st.node] == 0) return nullptr;
    const size_t k = static_cast<size_t>(st.held) * 2 + (st.escaped ? 1 : 0);
    return &rows_[first_row_[st.node] - 1 + k];
  }
  const std::vector<Remembered>* row_of(const State& st) const {
    return const_cast<Memo*>(this)->row_of(st);
  }

  size_t nodes_;                               // slots of the pattern
  const char* text_;                           // the call's start position
  size_t width_ = 0;                           // positions a row holds
  std::vector<size_t> first_row_;              // per node: 1 + index of its first row, or 0
  std::vector<std::vector<Remembered>> rows_;  // kRowsPerNode rows per node that has any
  size_t bytes_ = 0;                           // size of the rows made
};

// A loop state whose outcome is not known yet.
struct Pending {
  State state;     // the state
  uint64_t names;  // names written before the state was reached
};

struct AnyTextShortcuts;

// One expmatch call and all its nested calls.
struct Walker {
  MatchContext& ctx;                 // line start, escape flag, comparison
  const std::vector<int32_t>& code;  // the compiled pattern (ends with a 0 slot)
  const char** strtptr;              // caller's start slot, or the walker's own
  char* mstring;                     // caller's name buffer, or null
  const char* base;                  // where the call started; offsets count from here
  uint64_t steps = 0;                // nodes visited and loop rounds so far
  bool remembering = false;          // more than ctx.memo_after steps were taken
  Memo memo;                         // remembered loop outcomes
  std::vector<Pending> pending;      // states of the running loops, innermost last
  const char* name_end = nullptr;    // where the last "\p" gave up at a non-identifier
                                     // character after trying the rest there (else null)
  uint64_t names = 0;                // names written so far, replayed ones included
  const char* name_from = nullptr;   // the last name written
  size_t name_len = 0;               // and its length

  Walker(MatchContext& c, const std::vector<int32_t>& p, const char** slot, char* name,
         const char* from)
      : ctx(c), code(p), strtptr(slot), mstring(name), base(from), memo(p.size(), from) {}

  // Walks from node `i` at position `s`; the position after the match or null.
  const char* walk(const char* s, size_t i);

  const char* fail() {
    if (strtptr != nullptr) *strtptr = nullptr;
    return nullptr;
  }
  bool literal_equal(const char* s, size_t i) const;
  const char* any_text(const char* s, size_t i);
  const char* any_text_loop(const char* s, size_t i);
  const char* pass_ruled_out(const AnyTextShortcuts& sc, const char* s1);
  const char* name(const char* s, size_t i);
  void put_name(const char* from, size_t len);
  const char* name_loop(const char* s, size_t i);
  bool recall(Held held, size_t i, const char* s1, const char*& r, const char*& at);
  const char* settle(size_t mark, const char* r, const char* at);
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
// re_strncmp does under ctx.mode, in place.  A run's characters are 1-255,
// so the end of the text differs from every one of them, as in strncmp and
// lc_strncmp.
bool run_equal(const MatchContext& ctx, const char* s, const int32_t* run, int32_t n) {
  if (ctx.mode == CaseMode::exact) {
    for (int32_t k = 0; k < n; ++k)
      if (static_cast<unsigned char>(s[k]) != run[k]) return false;
    return true;
  }
  for (int32_t k = 0; k < n; ++k) {
    if (ascii::to_lower(static_cast<unsigned char>(s[k])) != run[k]) return false;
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
    ++steps;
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

// "\a": the shortest text after which the rest of the level matches.  The
// element and the rounds its loop passes learn the loop's outcome when it
// ends; on a success the start slot holds where it succeeded.
const char* Walker::any_text(const char* s, size_t i) {
  const size_t mark = pending.size();
  const char* r = nullptr;
  const char* at = nullptr;
  if (recall(Held::kWhole, i, s, r, at)) return r;
  r = any_text_loop(s, i);
  return settle(mark, r, *strtptr);
}

// True when a "\p" node stands anywhere from node `i` on (so a nested walk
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

// Whether `c` is an identifier character: the language's own set when the
// context has one, else letters, digits and "_".
inline bool is_ident(const MatchContext& ctx, unsigned char c) {
  return ctx.ident != nullptr ? ctx.ident[c] : ascii::is_ident(c);
}

// True when the level from node `next` cannot match at an identifier
// character and fails there at once: it begins with a plain literal run
// whose first character is no identifier character, possibly after a "\d"
// (which passes nothing at an identifier character).  Under either case mode
// an identifier character never equals another character.
bool fails_at_ident(const std::vector<int32_t>& code, size_t next, const MatchContext& ctx) {
  size_t k = next;
  const int32_t kind = code[k];
  if ((kind == static_cast<int32_t>(SPECIAL) || kind == static_cast<int32_t>(SPECIAL | OPTIONAL)) &&
      code[k + 1] == 'd')
    k += kSpecialSlots;
  return code[k] == static_cast<int32_t>(LITERAL) &&
         !is_ident(ctx, static_cast<unsigned char>(code[k + kLiteralHeadSlots]));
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

// What the any-text loop may pass at once, judged from the node after it.
// A required "\p" next (with no other "\p" after it that could write the
// name buffer) fails at a character that is neither an identifier
// character nor a backslash, whatever its rest does, and the any-text then
// clears the flag: such rounds are passed at once.  And a name that gave
// up at the non-identifier character e has tried its rest at every
// position up to e, all but the first with the flag clear: the names from
// the following positions up to e would do the same and fail alike,
// leaving the flag as the first did, so the loop goes on at e.
// A plain "$" next fails except at a line feed or the end of the text, a
// plain "^" except at the line's start, and "\e" with a plain literal run
// except where the run's first character can stand: the positions between
// are passed at once, with the flag they would leave.
// A plain literal run next can only match where its first character stands:
// the loop goes straight to it (exactly, and without touching the flag).
struct AnyTextShortcuts {
  bool quick;       // a plain literal run next: go to its first character
  char first;       // that character
  bool line_start;  // a plain "^" next
  bool line_end;    // a plain "$" next
  bool unescaped;   // "\e" and a plain literal run next
  char efirst;      // the run's first character
  char eupper;      // and its upper-case form when the mode folds
  bool names_next;  // a required "\p" next, and no other "\p" after it
  bool passes;      // line_start, line_end or unescaped
};

AnyTextShortcuts any_text_shortcuts(const std::vector<int32_t>& code, size_t next, CaseMode mode) {
  AnyTextShortcuts sc{};
  const int32_t nkind = code[next];
  const bool special = nkind == static_cast<int32_t>(SPECIAL);
  sc.quick = nkind == static_cast<int32_t>(LITERAL);
  sc.first = sc.quick ? static_cast<char>(code[next + kLiteralHeadSlots]) : '\0';
  sc.line_start = special && code[next + 1] == '^';
  sc.line_end = special && code[next + 1] == '$';
  sc.unescaped = special && code[next + 1] == 'e' &&
                 code[next + kSpecialSlots] == static_cast<int32_t>(LITERAL);
  sc.efirst =
      sc.unescaped ? static_cast<char>(code[next + kSpecialSlots + kLiteralHeadSlots]) : '\0';
  sc.eupper = mode == CaseMode::fold
                  ? static_cast<char>(ascii::to_upper(static_cast<unsigned char>(sc.efirst)))
                  : sc.efirst;
  sc.passes = sc.line_start || sc.line_end || sc.unescaped;
  sc.names_next = (nkind & ~static_cast<int32_t>(HASALT)) == static_cast<int32_t>(SPECIAL) &&
                  code[next + 1] == 'p' && !name_after(code, next + kSpecialSlots);
  return sc;
}

// When `sc` passes positions at "^", "$" or "\e" and a run: the first
// position from `s1` where the rest after the any-text might match, the
// positions before it passed with the flag they would leave; null when no
// position from `s1` on can match.
const char* Walker::pass_ruled_out(const AnyTextShortcuts& sc, const char* s1) {
  if (sc.line_start && s1 != ctx.start) {
    // Every position from here fails at "^"; the last, the end of the
    // text, clears the flag.
    ctx.escaped = false;
    return nullptr;
  }
  if (sc.line_end || sc.unescaped) {
    const char* to = s1;
    if (sc.line_end) {
      to = std::strchr(s1, '\n');
      if (to == nullptr) to = s1 + std::strlen(s1);
    } else {
      while (*to != sc.efirst && *to != sc.eupper && *to != '\0') ++to;
    }
    ctx.escaped = passed_flag(s1, to, ctx.escaped);
    return to;
  }
  return s1;
}

const char* Walker::any_text_loop(const char* s, size_t i) {
  const size_t next = i + kSpecialSlots;
  const bool optional = (code[i] & OPTIONAL) != 0;
  const AnyTextShortcuts sc = any_text_shortcuts(code, next, ctx.mode);
  for (const char* s1 = s;; ++s1) {
    ++steps;
    const char* at = nullptr;
    const char* rest = nullptr;
    if ((s1 != s || optional) && recall(Held::kRound, i, s1, rest, at)) return rest;
    if (sc.quick) {
      s1 = std::strchr(s1, sc.first);
      if (s1 == nullptr) return fail();
    } else if (sc.passes) {
      s1 = pass_ruled_out(sc, s1);
      if (s1 == nullptr) return fail();
    }
    if (sc.names_next && !is_ident(ctx, static_cast<unsigned char>(*s1)) && *s1 != '\\') {
      ctx.escaped = false;
      if (*s1 == '\0') return fail();
      continue;
    }
    name_end = nullptr;
    const char* r = walk(s1, next);
    if (r != nullptr) {
      if (s1 == s && !optional) return fail();
      if (strtptr != nullptr) *strtptr = s1;
      return r;
    }
    if (sc.names_next && name_end != nullptr && name_end > s1) s1 = name_end;
    ctx.escaped = *s1 == '\\' ? !ctx.escaped : false;
    if (*s1 == '\0') return fail();
  }
}

// "\p": the shortest non-empty identifier run after which the rest matches.
// The element learns the loop's whole outcome, name included, when it ends.
const char* Walker::name(const char* s, size_t i) {
  const size_t mark = pending.size();
  const char* r = nullptr;
  const char* at = nullptr;
  name_end = nullptr;
  if (recall(Held::kWhole, i, s, r, at)) return r;
  r = name_loop(s, i);
  return settle(mark, r, nullptr);
}

// The rounds the loop passes learn its outcome without the name, which
// depends on where the name starts.
const char* Walker::name_loop(const char* s, size_t i) {
  const size_t next = i + kSpecialSlots;
  const bool optional = (code[i] & OPTIONAL) != 0;
  const size_t mark = pending.size();
  // When the rest fails at every identifier character, the name can only
  // end at the first other character; the ones passed clear the flag.
  const bool to_run_end = fails_at_ident(code, next, ctx);
  for (const char* s1 = s;; ++s1) {
    ++steps;
    const char* r = nullptr;
    const char* at = nullptr;
    if (to_run_end) {
      while (is_ident(ctx, static_cast<unsigned char>(*s1))) {
        ctx.escaped = false;
        ++s1;
      }
    }
    if (s1 != s && recall(Held::kRound, i, s1, r, at)) {
      if (r == nullptr) return settle(mark, r, nullptr);
      s1 = at;
    } else {
      r = walk(s1, next);
    }
    if (r != nullptr) {
      if (s1 != s) {
        settle(mark, r, s1);
        put_name(s, static_cast<size_t>(s1 - s));
        return r;
      }
      if (optional) return r;
      return fail();
    }
    if (!is_ident(ctx, static_cast<unsigned char>(*s1))) {
      const char* f = settle(mark, fail(), nullptr);
      name_end = s1;
      return f;
    }
    ctx.escaped = false;
  }
}

// Writes the name `len` characters from `from` into the caller's buffer.
void Walker::put_name(const char* from, size_t len) {
  if (mstring == nullptr) return;
  std::memcpy(mstring, from, len);
  mstring[len] = '\0';
  ++names;
  name_from = from;
  name_len = len;
}

// The loop of node `i` stands at `s1` as `held` says.  When what it does from
// this state is remembered, its effects are replayed, `r` gets its end (null
// when it failed), `at` where it succeeded, and the result is true.
// Otherwise the state is noted as pending (while remembering) and the result
// is false.
bool Walker::recall(Held held, size_t i, const char* s1, const char*& r, const char*& at) {
  if (i == 0) return false;  // the leading any-text runs once per call
  if (!remembering) {
    if (steps <= ctx.memo_after) return false;
    remembering = true;
  }
  const ptrdiff_t off = s1 - base;
  if (off > kMemoMaxOffset) return false;
  const State st{i, held, ctx.escaped, static_cast<int32_t>(off)};
  const Remembered* m = memo.find(st);
  if (m == nullptr) {
    if (pending.size() < kMemoMaxPending) pending.push_back({st, names});
    return false;
  }
  if (m->name_len != kNone) put_name(base + m->name_at, static_cast<size_t>(m->name_len));
  *strtptr = m->slot == kNone ? nullptr : base + m->slot;
  ctx.escaped = m->escaped;
  r = m->end == kNone ? nullptr : base + m->end;
  at = m->at == kNone ? nullptr : base + m->at;
  return true;
}

// A loop ends with end `r` (null when it failed), having succeeded at `at`;
// the start slot, the escape flag and the last name written are as it left
// them.  Every state it noted since `mark` gets that outcome.  Returns `r`.
const char* Walker::settle(size_t mark, const char* r, const char* at) {
  if (pending.size() <= mark) return r;
  auto offset = [this](const char* p, int32_t& out) {
    if (p == nullptr) return true;
    const ptrdiff_t off = p - base;
    out = static_cast<int32_t>(off);
    return off >= 0 && off <= kMemoMaxOffset;
  };
  Remembered m;
  m.escaped = ctx.escaped;
  bool fits = offset(r, m.end) && offset(at, m.at) && offset(*strtptr, m.slot);
  int32_t last_at = kNone;
  if (names > 0) {
    fits = fits && offset(name_from, last_at) && name_len <= static_cast<size_t>(kMemoMaxOffset);
  }
  for (size_t k = mark; fits && k < pending.size(); ++k) {
    const bool wrote = names > pending[k].names;  // the last name came after this state
    m.name_at = wrote ? last_at : kNone;
    m.name_len = wrote ? static_cast<int32_t>(name_len) : kNone;
    memo.add(pending[k].state, m);
  }
  pending.resize(mark);
  return r;
}

// The characters (and in `n` their count) when the pattern is nothing but
// one plain literal run after its leading any-text, the commonest form of
// start and end patterns ("{", "/*", "*/"); null for any other form.
const int32_t* plain_run(const std::vector<int32_t>& code, int32_t& n) {
  if (code.size() < 6 || code[2] != static_cast<int32_t>(LITERAL) ||
      code[0] != static_cast<int32_t>(OPTIONAL | SPECIAL) || code[1] != 'a')
    return nullptr;
  n = code[3];
  if (n < 1 || code.size() != static_cast<size_t>(5 + n) || code[4 + n] != 0 || code[4] == 0)
    return nullptr;
  return &code[4];
}

// The search the walk makes for such a pattern, without the walk: the
// candidates are the places of the run's first character (found exactly);
// a failed candidate sets the escape flag as the any-text does.  The steps
// counted are the walk's: the leading node, two per failed candidate (the
// round and the run), and one for the last round, two more when it matches
// (the run and the final 0).
const char* find_run(MatchContext& ctx, const char* s, const int32_t* run, int32_t n,
                     const char** strtptr) {
  const char first = static_cast<char>(run[0]);
  uint64_t steps = 1;
  for (const char* s1 = s;; ++s1) {
    s1 = std::strchr(s1, first);
    if (s1 == nullptr) break;
    if (run_equal(ctx, s1, run, n)) {
      ctx.steps += steps + 3;
      if (strtptr != nullptr) *strtptr = s1;
      return s1 + n;
    }
    steps += 2;
    ctx.escaped = *s1 == '\\' ? !ctx.escaped : false;
  }
  ctx.steps += steps + 1;
  if (strtptr != nullptr) *strtptr = nullptr;
  return nullptr;
}

}  // namespace

int re_strncmp(const char* s1, const char* s2, int n, CaseMode mode) {
  if (mode == CaseMode::fold) return lc_strncmp(s1, s2, n);
  return n <= 0 ? 0 : std::strncmp(s1, s2, static_cast<size_t>(n)) != 0;
}

int lc_strncmp(const char* s1, const char* s2, int len) {
  for (int k = 0; k < len; ++k) {
    const unsigned char c = static_cast<unsigned char>(s1[k]);
    if (c == '\0') return 1;  // the end of the source differs from everything
    if (ascii::to_lower(c) != static_cast<unsigned char>(s2[k])) return 1;
  }
  return 0;
}

const char* expmatch(MatchContext& ctx, const char* s, const Pattern* re, const char** strtptr,
                     char* mstring) {
  if (strtptr != nullptr) *strtptr = nullptr;
  if (re == nullptr || re->code.empty() || s == nullptr) return nullptr;
  int32_t n = 0;
  if (const int32_t* run = plain_run(re->code, n)) return find_run(ctx, s, run, n, strtptr);
  const char* own_slot = nullptr;  // stands in for a start slot the caller does not want
  Walker w(ctx, re->code, strtptr != nullptr ? strtptr : &own_slot, mstring, s);
  const char* r = w.walk(s, 0);
  ctx.steps += w.steps;
  return r;
}

}  // namespace srcfmt::re
