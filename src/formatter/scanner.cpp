// scanner.cpp - the line scanner: formats one source line.
//
// Order of work for a line (putScp and its steps below):
//   1. The procedure pattern is tried once on the whole line (unless a
//      comment or string is open, or keyword marking is off); a match writes
//      "\Proc{name}" before any text and pushes the name.  With the "pc"
//      flag a line that begins with a comment (after blanks) is not tried.
//   2. Then, from the scan position s until the end of the text:
//      - if a comment, string or character literal is open, its end pattern
//        is searched; the text up to and including the end delimiter is
//        written without keyword marks and the close mark follows;
//      - otherwise the six start patterns are searched from s (block end,
//        block begin, comment, alternate comment, string, literal), then the
//        language's extra kinds (c1..c9, s1..s9); they share the escape flag
//        in that order.  The earliest match wins, and at the same position
//        the later kind of the order comment, alternate comment, string,
//        literal, extra kinds, block end, block begin wins.
// Why it ends: every pass either moves s past a non-empty start match, moves
// s to an end match (after which the next pass searches starts), or moves s
// to the end of the line.  A start pattern whose match is empty does not
// count; that kind is searched again one position later, so no pass can
// stand still.
// Tested by the golden cases in tests/golden/cases (the scan-* ones) and
// tests/formatter/kinds_test.cpp (the extra comment and string kinds).
#include "scanner.h"

#include <cstring>
#include <string>

#include "emitter.h"

namespace srcfmt::fmt {
namespace {

// The start kinds, in the order they are searched.
enum Kind { kBlkEnd, kBlkBeg, kCom, kAcm, kStr, kChr, kKinds };

// An extra kind l_extra[i] is kind kExtra + i.
constexpr int kExtra = kKinds + 1;

// Rank among matches at the same position: a higher rank wins.  The extra
// kinds rank between the literal and the block end, l_extra[i] at
// kExtraRank + i.
constexpr int kExtraRank = 4;
constexpr int kRank[kKinds] = {/*kBlkEnd*/ kExtraRank + kExtraKinds,
                               /*kBlkBeg*/ kExtraRank + kExtraKinds + 1,
                               /*kCom*/ 0,
                               /*kAcm*/ 1,
                               /*kStr*/ 2,
                               /*kChr*/ 3};

int rank(int kind) {
  return kind < kKinds ? kRank[kind] : kExtraRank + (kind - kExtra);
}

struct Match {
  const char* b = nullptr;  // where the match starts
  const char* e = nullptr;  // just after it
};

// Writes the characters from `from` up to, not including, `to`.
void put_range(Job& job, const char* from, const char* to, bool nix) {
  if (to > from) putKcp(job, from, to - 1, nix);
}

// Searches start pattern `p` from `s`.  An empty match does not count: the
// search goes on one position later, passing that character the way the
// any-text element passes characters (so the escape flag stays in step).
// (Inlined into both searches: it runs for every start kind at every place.)
[[gnu::always_inline]] inline bool find_start(Job& job, const re::Pattern* p, const char* s,
                                              Match& m, char* name = nullptr) {
  if (p == nullptr) return false;
  const char* from = s;
  for (;;) {
    const char* b = nullptr;
    const char* e = re::expmatch(job.mc, from, p, &b, name);
    if (e == nullptr) return false;
    if (e != b) {
      m = {b, e};
      return true;
    }
    if (*b == '\0') return false;
    job.mc.escaped = (*b == '\\') ? !job.mc.escaped : false;
    from = b + 1;
  }
}

const re::Pattern* opt(const std::optional<re::Pattern>& p) {
  return p ? &*p : nullptr;
}

// The end pattern `text` with each "\p" replaced by `name`, every
// character of it taken literally (the pattern's own characters behind a
// backslash; a backslash before a letter would make "\d" or "\a" of it).
std::optional<re::Pattern> end_with_name(const std::string& text, const char* name) {
  std::string t;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      if (text[i + 1] == 'p') {
        for (const char* c = name; *c; ++c) {
          if (std::strchr("\\()|?^$", *c) != nullptr) t += '\\';
          t += *c;
        }
      } else {
        t += text.substr(i, 2);
      }
      ++i;
      continue;
    }
    t += text[i];
  }
  return re::convexp(t.c_str());
}

// After a block end: close the innermost procedure if its body has ended.
void close_procedure(ScanState& st) {
  if (st.psptr >= 0 && st.plstack[st.psptr] >= st.blklevel) {
    st.blklevel = st.plstack[st.psptr];
    --st.psptr;
    if (st.psptr >= 0) st.prccont = true;
  }
}

// Step 1: the procedure pattern matched; writes "\\Proc{name}" and pushes
// the name (cut to kProcName characters) with the block level it opened at.
void enter_procedure(Job& job) {
  ScanState& st = job.st;
  job.out.put("\\Proc{", 6);
  putstr(job.out, st.pname);
  job.out.put('}');
  if (st.psptr < kProcDepth - 1) {
    ++st.psptr;
    size_t n = std::strlen(st.pname);
    if (n > kProcName) n = kProcName;  // a stacked name keeps 80 characters
    std::memcpy(st.pstack[st.psptr], st.pname, n);
    st.pstack[st.psptr][n] = '\0';
    st.plstack[st.psptr] = st.blklevel;
  }
}

// A comment, string or literal is open at `s`: writes the text up to and
// including its end delimiter without keyword marks and closes it, or, when
// the end is not on this line, the rest of the line.  Returns where the scan
// goes on.
const char* close_span(Job& job, const char* s, const char* eol) {
  ScanState& st = job.st;
  const LanguageDef& lang = job.lang;
  const re::Pattern* endp;
  const char* mark;
  bool* flag;
  if (st.xkind >= 0) {
    endp = st.xend ? &*st.xend : opt(lang.l_extra[st.xkind].end);
    mark = st.incomm ? "\\CE{}" : "\\SE{}";
    flag = st.incomm ? &st.incomm : &st.instr;
  } else if (st.incomm) {
    endp = opt(st.comtype == 0 ? lang.l_comend : lang.l_acmend);
    mark = "\\CE{}";
    flag = &st.incomm;
  } else if (st.instr) {
    endp = opt(lang.l_strend);
    mark = "\\SE{}";
    flag = &st.instr;
  } else {
    endp = opt(lang.l_chrend);
    mark = "\\SE{}";
    flag = &st.inchr;
  }
  const char* e = re::expmatch(job.mc, s, endp, nullptr, nullptr);
  if (e == nullptr) {
    put_range(job, s, eol, true);
    return eol;
  }
  put_range(job, s, e, true);
  *flag = false;
  st.xkind = -1;
  st.xend.reset();
  job.out.put(mark, 5);
  return e;
}

// The start that wins at `s`: its kind, or kKinds when no start pattern
// matches on the rest of the line.
struct Start {
  int kind = kKinds;  // the winning kind
  Match m;            // where it matched
};

void earliest_extra(Job& job, const char* s, Start& best);

// Searches the six start patterns from `s` (in the order of Kind), then the
// extra kinds (in the order of l_extra), sharing the escape flag in that
// order; the earliest match wins, and at the same position the higher rank.
Start earliest_start(Job& job, const char* s) {
  const LanguageDef& lang = job.lang;
  const re::Pattern* starts[kKinds] = {opt(lang.l_blkend), opt(lang.l_blkbeg), opt(lang.l_combeg),
                                       opt(lang.l_acmbeg), opt(lang.l_strbeg), opt(lang.l_chrbeg)};
  Start best;
  for (int k = 0; k < kKinds; ++k) {
    Match m;
    if (!find_start(job, starts[k], s, m)) continue;
    if (best.kind == kKinds || m.b < best.m.b || (m.b == best.m.b && kRank[k] > kRank[best.kind])) {
      best.kind = k;
      best.m = m;
    }
  }
  if (!lang.l_extra.empty()) earliest_extra(job, s, best);
  return best;
}

// The extra kinds' part of earliest_start: each start of l_extra, in order,
// takes the place of `best` when it is earlier or, at the same position,
// ranks higher.  Kept apart so that entries without extra kinds pay nothing.
[[gnu::noinline]] void earliest_extra(Job& job, const char* s, Start& best) {
  const LanguageDef& lang = job.lang;
  const int extras = static_cast<int>(lang.l_extra.size());
  for (int i = 0; i < extras; ++i) {
    Match m;
    const bool named = !lang.l_extra[i].end_text.empty();
    char name[kNameMax];
    name[0] = '\0';
    if (!find_start(job, &lang.l_extra[i].begin, s, m, named ? name : nullptr)) continue;
    const int k = kExtra + i;
    if (best.kind == kKinds || m.b < best.m.b || (m.b == best.m.b && rank(k) > rank(best.kind))) {
      best.kind = k;
      best.m = m;
      if (named) std::memcpy(job.st.xname, name, std::strlen(name) + 1);
    }
  }
}

// Writes the text from `s` through the start `st` and opens what it starts
// (a comment, string or literal after its mark; a block level up or down),
// or, when there is none, the rest of the line.  Returns where the scan goes on.
const char* take_start(Job& job, const char* s, const char* eol, const Start& start) {
  ScanState& st = job.st;
  const Match& m = start.m;
  switch (start.kind) {
    case kCom:
    case kAcm:
      put_range(job, s, m.b, false);
      job.out.put("\\C{}", 4);
      put_range(job, m.b, m.e, false);
      st.incomm = true;
      st.comtype = start.kind == kCom ? 0 : 1;
      return m.e;
    case kStr:
    case kChr:
      put_range(job, s, m.b, false);
      job.out.put("\\S{}", 4);
      put_range(job, m.b, m.e, false);
      (start.kind == kStr ? st.instr : st.inchr) = true;
      return m.e;
    case kBlkEnd:
      put_range(job, s, m.e, false);
      --st.blklevel;
      close_procedure(st);
      return m.e;
    case kBlkBeg:
      put_range(job, s, m.e, false);
      ++st.blklevel;
      return m.e;
    case kKinds:
      put_range(job, s, eol, false);
      return eol;
    default: {  // an extra kind
      const int i = start.kind - kExtra;
      const bool comment = job.lang.l_extra[i].comment;
      put_range(job, s, m.b, false);
      job.out.put(comment ? "\\C{}" : "\\S{}", 4);
      put_range(job, m.b, m.e, false);
      (comment ? st.incomm : st.instr) = true;
      st.xkind = static_cast<int16_t>(i);
      const std::string& text = job.lang.l_extra[i].end_text;
      if (!text.empty() && st.xname[0] != '\0') st.xend = end_with_name(text, st.xname);
      return m.e;
    }
  }
}

}  // namespace

void reset_scan(ScanState& st, re::MatchContext& mc) {
  st.incomm = st.instr = st.inchr = false;
  st.xkind = -1;
  st.xend.reset();
  mc.escaped = false;
  st.blklevel = 0;
  for (auto& name : st.pstack) name[0] = '\0';
  for (auto& level : st.plstack) level = 0;
  st.psptr = -1;
}

// Whether a comment starts the line `s`, after its leading blanks and tabs
// (the "pc" flag): a comment start of any kind whose match begins there or
// within those blanks.  Leaves the matcher's escape state as it was.
bool begins_with_comment(Job& job, const char* s) {
  const LanguageDef& lang = job.lang;
  const char* first = s;
  while (*first == ' ' || *first == '\t') ++first;
  const bool escaped = job.mc.escaped;
  auto starts_line = [&](const re::Pattern* p) {
    if (p == nullptr) return false;
    const char* b = nullptr;
    const char* e = re::expmatch(job.mc, s, p, &b, nullptr);
    return e != nullptr && e != b && b <= first;
  };
  bool found = starts_line(opt(lang.l_combeg)) || starts_line(opt(lang.l_acmbeg));
  for (const ExtraKind& kind : lang.l_extra) {
    if (found) break;
    if (kind.comment) found = starts_line(&kind.begin);
  }
  job.mc.escaped = escaped;
  return found;
}

bool isproc(Job& job, const char* s) {
  job.st.pname[0] = '\0';
  if (job.lang.l_toplex && job.st.blklevel != 0) return false;
  if (re::expmatch(job.mc, s, opt(job.lang.l_prcbeg), nullptr, job.st.pname) == nullptr)
    return false;
  if (job.lang.l_notcomm && begins_with_comment(job, s)) {  // tested only on a match: rare
    job.st.pname[0] = '\0';
    return false;
  }
  return true;
}

void putScp(Job& job, const char* os) {
  ScanState& st = job.st;
  job.mc.start = os;
  job.mc.escaped = false;
  const char* s = os;
  const char* const eol = os + std::strlen(os);
  if (job.set.nokeyw == 0 && !st.incomm && !st.instr && isproc(job, os)) enter_procedure(job);
  do {
    if (st.incomm || st.instr || st.inchr) {
      s = close_span(job, s, eol);
    } else {
      s = take_start(job, s, eol, earliest_start(job, s));
    }
  } while (s < eol);
}

}  // namespace srcfmt::fmt
