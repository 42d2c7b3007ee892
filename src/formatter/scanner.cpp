// scanner.cpp - the line scanner: formats one source line.
//
// Order of work for a line (putScp and its steps below):
//   1. The procedure pattern is tried once on the whole line (unless a
//      comment or string is open, or keyword marking is off); a match writes
//      "\Proc{name}" before any text and pushes the name.
//   2. Then, from the scan position s until the end of the text:
//      - if a comment, string or character literal is open, its end pattern
//        is searched; the text up to and including the end delimiter is
//        written without keyword marks and the close mark follows;
//      - otherwise the six start patterns are searched from s (block end,
//        block begin, comment, alternate comment, string, literal; they share
//        the escape flag in that order); the earliest match wins, and at the
//        same position the later kind of the order comment, alternate
//        comment, string, literal, block end, block begin wins.
// Why it ends: every pass either moves s past a non-empty start match, moves
// s to an end match (after which the next pass searches starts), or moves s
// to the end of the line.  A start pattern whose match is empty does not
// count; that kind is searched again one position later, so no pass can
// stand still.
// Tested by the golden cases in tests/golden/cases (the scan-* ones).
#include "scanner.h"

#include <cstring>

#include "emitter.h"

namespace srcfmt::fmt {
namespace {

// The start kinds, in the order they are searched.
enum Kind { kBlkEnd, kBlkBeg, kCom, kAcm, kStr, kChr, kKinds };

// Rank among matches at the same position: a higher rank wins.
constexpr int kRank[kKinds] = {/*kBlkEnd*/ 4, /*kBlkBeg*/ 5, /*kCom*/ 0,
                               /*kAcm*/ 1,    /*kStr*/ 2,    /*kChr*/ 3};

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
bool find_start(Job& job, const re::Pattern* p, const char* s, Match& m) {
  if (p == nullptr) return false;
  const char* from = s;
  for (;;) {
    const char* b = nullptr;
    const char* e = re::expmatch(job.mc, from, p, &b, nullptr);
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
  if (st.incomm) {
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
  job.out.put(mark, 5);
  return e;
}

// The start that wins at `s`: its kind, or kKinds when no start pattern
// matches on the rest of the line.
struct Start {
  int kind = kKinds;  // the winning kind
  Match m;            // where it matched
};

// Searches the six start patterns from `s` (in the order of Kind, which is
// how they share the escape flag); the earliest match wins, and at the same
// position the higher kRank.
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
  return best;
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
    default:
      put_range(job, s, eol, false);
      return eol;
  }
}

}  // namespace

void reset_scan(ScanState& st, re::MatchContext& mc) {
  st.incomm = st.instr = st.inchr = false;
  mc.escaped = false;
  st.blklevel = 0;
  for (auto& name : st.pstack) name[0] = '\0';
  for (auto& level : st.plstack) level = 0;
  st.psptr = -1;
}

bool isproc(Job& job, const char* s) {
  job.st.pname[0] = '\0';
  if (job.lang.l_toplex && job.st.blklevel != 0) return false;
  return re::expmatch(job.mc, s, opt(job.lang.l_prcbeg), nullptr, job.st.pname) != nullptr;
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
