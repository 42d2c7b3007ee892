// emitter.cpp - the text emitter: every character of source text that reaches
// the output passes through here.  It makes characters TeX would misread
// safe, turns tab runs into tab-stop marks and wraps keywords in "\K{...}".
// Tested by tests/formatter/emitter_test.cpp.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ascii.h"
#include "byte_blocks.h"
#include "emitter.h"

namespace srcfmt::fmt {
namespace {

// Codes 32-126 in order, so each can stand for itself.
constexpr char kPrintable[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~";

// The text written for each character code 0-127.  Bytes of 128 and above
// that belong to well-formed UTF-8 are written unchanged, so UTF-8 text
// passes through intact; every other one is written as "\\Byte{HH}".
constexpr std::array<std::string_view, 128> make_printtab() {
  std::array<std::string_view, 128> t{};
  // Control characters: backslash, caret and the character 64 codes higher.
  constexpr std::string_view ctl[32] = {
      "",     "\\^A", "\\^B", "\\^C", "\\^D", "\\^E", "\\^F",   "\\^G", "\\^H",   "\t",   "}}\n",
      "\\^K", "",     "\\^M", "\\^N", "\\^O", "\\^P", "\\^Q",   "\\^R", "\\^S",   "\\^T", "\\^U",
      "\\^V", "\\^W", "\\^X", "\\^Y", "\\^Z", "\\^[", "\\^\\!", "\\^]", "\\^\\^", "\\^_"};
  for (int c = 0; c < 32; ++c) t[c] = ctl[c];
  // Printable characters stand for themselves; the few below are escaped.
  for (int c = 32; c < 127; ++c) t[c] = std::string_view(&kPrintable[c - 32], 1);
  t['"'] = "\\\"";
  t['#'] = "\\#";
  t['$'] = "\\$";
  t['%'] = "\\%";
  t['&'] = "\\&";
  t['\''] = "\\'";
  t['-'] = "\\-";  // also keeps TeX from making "--" a dash ligature
  t['/'] = "\\/";
  t['<'] = "\\<";
  t['>'] = "\\>";
  t['\\'] = "\\!";
  t['^'] = "\\^";
  t['_'] = "\\_";
  t['{'] = "\\{";
  t['|'] = "\\|";
  t['}'] = "\\}";
  t['~'] = "\\~";
  t[127] = "\\^?";
  return t;
}

constexpr std::array<std::string_view, 128> printtab = make_printtab();

constexpr size_t kEscapeMax = 4;  // longest text of printtab ("\\^\\!")

constexpr bool escapes_fit() {
  size_t longest = 0;
  for (std::string_view t : printtab) longest = std::max(longest, t.size());
  return longest == kEscapeMax;
}
static_assert(escapes_fit(), "kEscapeMax is the longest text of printtab");

constexpr size_t kByteText = 9;  // "\\Byte{HH}", the longest text of any byte
static_assert(kByteText >= kEscapeMax, "no byte is written longer");

// One character's text, padded so that it is always copied as kEscapeMax
// bytes (the bytes past `len` are overwritten by what follows).
struct Escape {
  char text[kEscapeMax];  // the text, padded with NULs
  unsigned char len;      // how many bytes of `text` count
};

// printtab for every byte, in copyable form; 128-255 stand for themselves
// here (put_high tells them apart).
constexpr std::array<Escape, 256> make_escapes() {
  std::array<Escape, 256> t{};
  for (int c = 0; c < 256; ++c) {
    if (c < 128) {
      std::string_view v = printtab[c];
      for (size_t i = 0; i < v.size(); ++i) t[c].text[i] = v[i];
      t[c].len = static_cast<unsigned char>(v.size());
    } else {
      t[c].text[0] = static_cast<char>(c);
      t[c].len = 1;
    }
  }
  return t;
}

constexpr std::array<Escape, 256> escapes = make_escapes();

constexpr bool escape_set_matches_table() {
  for (int c = 0; c < 256; ++c) {
    const bool itself = escapes[c].len == 1 && escapes[c].text[0] == static_cast<char>(c);
    if (!needs_escape(c) && !itself) return false;
  }
  return true;
}
static_assert(escape_set_matches_table(), "a byte outside needs_escape must stand for itself");

// The most one step of putKcp writes before it checks for room again: a tab
// mark ("}\\Tab{" 6, a 16-bit number 6, "}{" 2), or a keyword's "\\K{" and
// one character.
constexpr size_t kStepMax = 16;
static_assert(kStepMax >= 6 + 6 + 2 && kStepMax >= 3 + kEscapeMax, "one step fits kStepMax");

constexpr size_t kTextPiece = 1024;  // characters escaped per room check
// Out::text asks for room for a whole piece at once.
static_assert(kTextPiece * kByteText + kScanBlock <= Writer::kSize, "a piece fits the buffer");

// Length of the well-formed UTF-8 sequence starting at `p` that ends before
// `end`, or 0 when there is none.
int utf8_len(const unsigned char* p, const unsigned char* end) {
  unsigned char c = p[0];
  int n;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // no overlong forms
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (end - p < n) return 0;
  if (p[1] < lo || p[1] > hi) return 0;
  for (int i = 2; i < n; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return n;
}

// Writes "\\Byte{HH}" for byte `c` at `o`; returns the position after it.
inline char* put_byte(char* o, unsigned char c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::memcpy(o, "\\Byte{", 6);
  o[6] = kHex[c >> 4];
  o[7] = kHex[c & 15];
  o[8] = '}';
  return o + kByteText;
}

// Where a write ended: the next output byte and the next source byte.
struct Written {
  char* o;
  const char* p;
};

// Writes the bytes of 128 and above at `p`, which ends at `to`: a run of
// well-formed UTF-8 sequences as they are, up to the first one that starts
// at `stop` or later, or else the one byte as "\\Byte{HH}".  Out of line,
// and with its positions passed by value, so the common loops stay small.
[[gnu::noinline]] Written put_high(char* o, const char* p, const char* stop, const char* to) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  const auto* const end = reinterpret_cast<const unsigned char*>(to);
  int n = utf8_len(u, end);
  if (n == 0) return {put_byte(o, *u), p + 1};
  const auto* const limit = reinterpret_cast<const unsigned char*>(stop);
  const auto* q = u;
  do {
    q += n;
    // Runs of three-byte characters (CJK text) need fewer tests: a lead
    // byte E1-EC or EE-EF takes any two continuation bytes.
    while (q < limit && end - q >= 3 && q[0] > 0xE0 && q[0] <= 0xEF && q[0] != 0xED &&
           (q[1] & 0xC0) == 0x80 && (q[2] & 0xC0) == 0x80)
      q += 3;
  } while (q < limit && *q >= 0x80 && (n = utf8_len(q, end)) > 0);
  const auto len = static_cast<size_t>(q - u);
  std::memcpy(o, p, len);
  return {o + len, p + len};
}

// Writes the table text of `c` at `o`; returns the position after it.
inline char* put_escape(char* o, unsigned char c) {
  const Escape& e = escapes[c];
  std::memcpy(o, e.text, kEscapeMax);
  return o + e.len;
}

// Writes the decimal form of `v` at `o`; returns the position after it.
char* put_number(char* o, int v) {
  char tmp[8];
  int n = 0;
  unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
  do {
    tmp[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) *o++ = '-';
  while (n > 0) *o++ = tmp[--n];
  return o;
}

// re_strncmp(s, kw, n, mode) == 0 done in place, when kw holds at least n
// characters: exact (`fold` false) or with the source's A-Z lowered.  The end of the source (a NUL)
// differs from every keyword character in both.
inline bool key_equal(bool fold, const char* s, const char* kw, int n) {
  if (!fold) {
    for (int k = 0; k < n; ++k)
      if (s[k] != kw[k]) return false;
    return true;
  }
  for (int k = 0; k < n; ++k) {
    if (ascii::to_lower(static_cast<unsigned char>(s[k])) != static_cast<unsigned char>(kw[k]))
      return false;
  }
  return true;
}

// A quick "no" of the keyword test, inline: no key of this first byte
// (lowered when the language ignores case) has length n.
inline bool may_be_keyword(const LanguageDef& lang, const char* s, int n) {
  auto b = static_cast<unsigned char>(*s);
  if (lang.l_onecase) b = ascii::to_lower(b);
  const int len = n < KeywordIndex::kLongKey ? n : KeywordIndex::kLongKey;
  return ((lang.kwindex.lengths[b] >> (len - 1)) & 1) != 0;
}

// The keyword test for the run of length n at s: n when some keyword
// matches it, else 0.
int keyword_length(const LanguageDef& lang, const char* s, int n) {
  // The keyword test is a walk of l_keywds: the first keyword whose first n
  // characters equal the run (re_strncmp) and whose character n is no
  // identifier character.  Only a keyword whose key has the run's first
  // character (lowered when the language ignores case) and length n can
  // pass it, so only those are tried.  (tests/formatter/test_support.h keeps
  // the walk as the oracle the index is checked against.)
  const auto first = static_cast<unsigned char>(*s);
  const KeywordIndex& ix = lang.kwindex;
  const unsigned char b = lang.l_onecase ? ascii::to_lower(first) : first;
  const int len = n < KeywordIndex::kLongKey ? n : KeywordIndex::kLongKey;
  if (((ix.lengths[b] >> (len - 1)) & 1) == 0) return 0;
  for (int i = ix.group[b]; i < ix.group[b + 1]; ++i) {
    if (ix.keylen[i] != len) continue;
    const char* kw = ix.keys[i];
    // A key shorter than kLongKey is exactly n characters long, so kw holds
    // n characters and kw[n] is not an identifier character.
    if (len < KeywordIndex::kLongKey) {
      if (key_equal(lang.l_onecase, s, kw, n)) return n;
      continue;
    }
    const auto after = static_cast<unsigned char>(kw[n]);
    if (re::re_strncmp(s, kw, n, lang.case_mode()) == 0 &&
        !(lang.l_hasid ? lang.l_ident[after] : ascii::is_ident(after)))
      return n;
  }
  return 0;
}

}  // namespace

void putstr(Writer& out, const char* cp) {
  if (cp == nullptr) return;
  const char* const end = cp + std::strlen(cp);
  char text[kByteText];
  for (const char* p = cp; p < end;) {
    // A long text is broken for TeX between two characters, never inside
    // an escape or a UTF-8 sequence.
    if (out.long_line()) out.put("%\n", 2);
    const auto c = static_cast<unsigned char>(*p);
    char* o = text;
    if (c == '\t' || c == '\n' || c == '\f') {
      // No line structure in a title or a name: the caret form, as for
      // every other control character.
      o[0] = '\\';
      o[1] = '^';
      o[2] = static_cast<char>(c + 64);
      o += 3;
      ++p;
    } else if (c < 128) {
      o = put_escape(o, c);
      ++p;
    } else {
      const Written w = put_high(o, p, p + 1, end);
      o = w.o;
      p = w.p;
    }
    out.put(text, static_cast<size_t>(o - text));
  }
}

int16_t width(int16_t tabwidth, const char* s, const char* os) {
  int col = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  const auto* end = reinterpret_cast<const unsigned char*>(os);
  while (p < end) {
    unsigned char c = *p;
    if (c == '\t') {
      col = ((col + tabwidth) / tabwidth) * tabwidth;
      ++p;
    } else if (c < 32) {
      col += 2;
      ++p;
    } else if (c >= 128) {
      int n = utf8_len(p, end);
      if (n > 0) {
        col += 1;
        p += n;
      } else {
        col += 2;
        ++p;
      }
    } else {
      col += 1;
      ++p;
    }
  }
  return static_cast<int16_t>(col);
}

int iskw(const LanguageDef& lang, const char* s) {
  return keyword_length(lang, s, ident_run(lang, s));
}

namespace {

// Output position of putKcp with its room checks.
struct Out {
  Writer& w;        // the writer whose buffer is written into
  char* o;          // next byte
  char* const lim;  // end of the buffer

  // Makes room for n more bytes (n <= the buffer's size).
  void room(size_t n) {
    if (static_cast<size_t>(lim - o) < n) {
      w.commit(o);
      o = w.space(n);
    }
  }
  // Writes the character at `p` (before `stop`; the text ends at `to`)
  // and advances `p` past it; returns the position after its text.
  static char* next(char* q, const char*& p, const char* stop, const char* to) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 128) {
      ++p;
      return put_escape(q, c);
    }
    const Written w = put_high(q, p, stop, to);
    p = w.p;
    return w.o;
  }
  // Writes the characters from `p` up to `to` through the table.
  void text(const char* p, const char* to) {
    while (p < to) {
      const size_t m = std::min(static_cast<size_t>(to - p), kTextPiece);
      // Each character takes at most kByteText bytes (a UTF-8 sequence
      // that starts before e ends at most 3 bytes after it); a block store
      // may write kScanBlock bytes beyond what it keeps.
      room(m * kByteText + kScanBlock);
      const char* const e = p + m;
      char* q = o;
#if defined(__SSE2__)
      // Blocks of characters that stand for themselves are copied whole; a
      // block is copied up to its first character that does not.
      while (e - p >= kScanBlock) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const uint32_t esc = escape_mask(v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(q), v);
        if (esc == 0) {
          p += kScanBlock;
          q += kScanBlock;
          continue;
        }
        const int i = std::countr_zero(esc);
        p += i;
        q = next(q + i, p, e, to);
      }
#endif
      while (p < e) q = next(q, p, e, to);
      o = q;
    }
  }
};

// Writes the mark of a tab run that ends just before `q`.
[[gnu::always_inline]] inline void put_tab_mark(Job& job, Out& out, const char* q) {
  out.room(kStepMax);
  std::memcpy(out.o, "}\\Tab{", 6);
  out.o = put_number(out.o + 6, width(job.set.tabwidth, job.mc.start, q));
  std::memcpy(out.o, "}{", 2);
  out.o += 2;
}

// Writes the keyword of n characters at `at` in its mark.  (Both marks are
// inlined into the two walks, as they were written there before.)
[[gnu::always_inline]] inline void put_keyword(Out& out, const char* at, int n) {
  out.room(3);
  std::memcpy(out.o, "\\K{", 3);
  out.o += 3;
  out.text(at, at + n);
  out.room(1);
  *out.o++ = '}';
}

// putKcp for a language with identifier characters of its own ("id") or
// characters no keyword follows ("nk"): the same events as the block walk
// below, found one byte at a time from the language's tables.  A keyword
// starts at an identifier character or "#" whose character before (in the
// line) is neither an identifier character nor an "nk" character.
void put_words(Job& job, const char* start, const char* last, bool nix) {
  const LanguageDef& lang = job.lang;
  const char* const line = job.mc.start;
  Out out{job.out, job.out.space(kStepMax), job.out.limit()};
  const char* done = start;  // written up to here
  for (const char* p = start; p < last; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '\t') {
      const char* q = p + 1;
      while (q < last && *q == '\t') ++q;
      out.text(done, p);
      put_tab_mark(job, out, q);
      done = q;
      p = q - 1;
      continue;
    }
    if (nix || !(lang.l_ident[c] || c == '#')) continue;
    if (p != line) {
      const auto b = static_cast<unsigned char>(p[-1]);
      if (lang.l_ident[b] || lang.l_nokwafter[b]) continue;
    }
    const int n = ident_run(lang, p);
    // A keyword that would reach past the stretch is written unmarked.
    if (n > last - p || !may_be_keyword(lang, p, n) || keyword_length(lang, p, n) == 0) continue;
    out.text(done, p);
    put_keyword(out, p, n);
    done = p + n;
    p = done - 1;
  }
  out.text(done, last);
  job.out.commit(out.o);
}

}  // namespace

void putKcp(Job& job, const char* start, const char* end, bool nix) {
  if (job.set.nokeyw) nix = true;
  const char* line = job.mc.start;
  const char* const last = end + 1;  // just after the stretch
  if (start >= last) return;
  if (job.lang.l_words) {
    put_words(job, start, last, nix);
    return;
  }
  Out out{job.out, job.out.space(kStepMax), job.out.limit()};
  // The stretch is classified a block at a time; the events are tab runs
  // and keyword starts (an identifier character or "#" with no identifier
  // character before it).  Everything between events is plain text.
  const char* done = start;  // written up to here
  uint32_t before = start != line && ascii::is_ident(static_cast<unsigned char>(start[-1]));
  for (const char* p = start; p < last; p += kScanBlock) {
    const int len = last - p >= kScanBlock ? kScanBlock : static_cast<int>(last - p);
    const BlockMasks m = len == kScanBlock ? classify_block(p) : classify_bytes(p, len);
    uint32_t events = m.tab;
    if (!nix) events |= m.word & ~((m.ident << 1) | before);
    before = (m.ident >> (len - 1)) & 1;
    for (; events != 0; events &= events - 1) {
      const char* at = p + std::countr_zero(events);
      if (at < done) continue;  // inside a keyword or tab run already written
      if (*at == '\t') {
        const char* q = at + 1;
        while (q < last && *q == '\t') ++q;
        out.text(done, at);
        put_tab_mark(job, out, q);
        done = q;
        continue;
      }
      // The run's length from the block's mask; past the block, byte by byte.
      const int i = static_cast<int>(at - p);
      int n = 1 + std::countr_one(m.ident >> (i + 1));
      if (i + n == len)
        while (classes[static_cast<unsigned char>(at[n])] & kIdent) ++n;
      // A keyword that would reach past the stretch is written unmarked.
      if (!may_be_keyword(job.lang, at, n) || keyword_length(job.lang, at, n) == 0 || n > last - at)
        continue;
      out.text(done, at);
      put_keyword(out, at, n);
      done = at + n;
    }
  }
  out.text(done, last);
  job.out.commit(out.o);
}

}  // namespace srcfmt::fmt
