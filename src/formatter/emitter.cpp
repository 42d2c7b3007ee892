// emitter.cpp - the text emitter: every character of source text that reaches
// the output passes through here.  It makes characters TeX would misread
// safe, turns tab runs into tab-stop marks and wraps keywords in "\K{...}".
// Tested by tests/formatter/emitter_test.cpp.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "formatter.h"

namespace srcfmt::fmt {
namespace {

// Codes 32-126 in order, so each can stand for itself.
constexpr char kPrintable[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~";

// The text written for each character code 0-127.  Bytes of 128 and above
// are written unchanged, so UTF-8 text passes through intact.
constexpr std::array<std::string_view, 128> make_printtab() {
  std::array<std::string_view, 128> t{};
  // Control characters: backslash, caret and the character 64 codes higher.
  constexpr std::string_view ctl[32] = {
      "",     "\\^A", "\\^B", "\\^C", "\\^D", "\\^E", "\\^F",   "\\^G",
      "\\^H", "\t",   "}}\n", "\\^K", "",     "\\^M", "\\^N",   "\\^O",
      "\\^P", "\\^Q", "\\^R", "\\^S", "\\^T", "\\^U", "\\^V",   "\\^W",
      "\\^X", "\\^Y", "\\^Z", "\\^[", "\\^\\!", "\\^]", "\\^\\^", "\\^_"};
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

// One character's text, padded so that it is always copied as kEscapeMax
// bytes (the bytes past `len` are overwritten by what follows).
struct Escape {
  char text[kEscapeMax];  // the text, padded with NULs
  unsigned char len;      // how many bytes of `text` count
};

// printtab for every byte, in copyable form; 128-255 stand for themselves.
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

// What putKcp must look at more closely for each byte.
enum ByteClass : unsigned char {
  kPlain,  // written through the table
  kTab,    // starts a tab run
  kWord,   // an identifier character or "#": a keyword may start here
};

constexpr std::array<unsigned char, 256> make_classes() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    const bool id =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    t[c] = c == '\t' ? kTab : (id || c == '#') ? kWord : kPlain;
  }
  return t;
}

constexpr std::array<unsigned char, 256> classes = make_classes();

// The most one step of putKcp writes before it checks for room again: a tab
// mark ("}\\Tab{" 6, a 16-bit number 6, "}{" 2), or a keyword's "\\K{" and
// one character.
constexpr size_t kStepMax = 16;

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

// Letters, digits and "_" (plain ASCII classes).
inline bool isidchr(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// 1 plus the number of identifier characters right after s[0] (which
// counts whatever it is): the length a keyword at s must have.
inline int ident_run(const char* s) {
  int n = 1;
  while (isidchr(static_cast<unsigned char>(s[n]))) ++n;
  return n;
}

// The keyword test for the run of length n at s: n when some keyword
// matches it, else 0.
int keyword_length(const LanguageDef& lang, const char* s, int n) {
  const auto first = static_cast<unsigned char>(*s);
  if (!lang.kwindex.built) {
    for (const char* kw : lang.l_keywds) {
      if (!lang.l_onecase && static_cast<unsigned char>(kw[0]) != first) continue;
      if (lang.re_strncmp(s, kw, n) == 0 && !isidchr(static_cast<unsigned char>(kw[n]))) return n;
    }
    return 0;
  }
  // Only a keyword whose key has the source's first character (lowered when
  // the language ignores case) and length n can pass the test below.
  const KeywordIndex& ix = lang.kwindex;
  const unsigned char b = lang.l_onecase && first >= 'A' && first <= 'Z' ? first - 'A' + 'a' : first;
  const int len = n < KeywordIndex::kLongKey ? n : KeywordIndex::kLongKey;
  if (((ix.lengths[b] >> (len - 1)) & 1) == 0) return 0;
  for (int i = ix.group[b]; i < ix.group[b + 1]; ++i) {
    if (ix.keylen[i] != len) continue;
    const char* kw = ix.keys[i];
    if (lang.re_strncmp(s, kw, n) == 0 && !isidchr(static_cast<unsigned char>(kw[n]))) return n;
  }
  return 0;
}

inline void put_char(Writer& out, unsigned char c) {
  if (c < 128) {
    std::string_view t = printtab[c];
    out.put(t.data(), t.size());
  } else {
    out.put(static_cast<char>(c));
  }
}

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

}  // namespace

void putstr(Writer& out, const char* cp) {
  if (cp == nullptr) return;
  for (; *cp; ++cp) put_char(out, static_cast<unsigned char>(*cp));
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

int iskw(const LanguageDef& lang, const char* s) { return keyword_length(lang, s, ident_run(s)); }

void putKcp(Job& job, const char* start, const char* end, bool nix) {
  if (job.set.nokeyw) nix = true;
  Writer& out = job.out;
  const char* line = job.mc.start;
  const char* p = start;
  char* o = out.space(kStepMax);
  char* const lim = out.limit();
  while (p <= end) {
    if (lim - o < static_cast<ptrdiff_t>(kStepMax)) {
      out.commit(o);
      o = out.space(kStepMax);
    }
    const auto c = static_cast<unsigned char>(*p);
    const unsigned char k = classes[c];
    if (k == kPlain || (k == kWord && nix)) {
      o = put_escape(o, c);
      ++p;
      continue;
    }
    if (k == kTab) {
      ++p;
      while (p <= end && *p == '\t') ++p;
      std::memcpy(o, "}\\Tab{", 6);
      o = put_number(o + 6, width(job.set.tabwidth, line, p));
      std::memcpy(o, "}{", 2);
      o += 2;
      continue;
    }
    // An identifier character or "#": a keyword starts only where no
    // identifier character stands before it.
    if (p != line && isidchr(static_cast<unsigned char>(p[-1]))) {
      o = put_escape(o, c);
      ++p;
      continue;
    }
    const int n = ident_run(p);
    const int kw = keyword_length(job.lang, p, n);
    // A keyword that would reach past the stretch is written unmarked.
    const bool mark = kw > 0 && p + kw - 1 <= end;
    if (!mark && c == '#') {
      o = put_escape(o, c);  // an identifier may start right after it
      ++p;
      continue;
    }
    // The whole identifier run (or the part of it inside the stretch): no
    // keyword starts inside it.  Each character takes at most two bytes.
    const auto m = static_cast<size_t>(std::min<ptrdiff_t>(n, end - p + 1));
    const size_t need = 2 * m + kStepMax;
    if (static_cast<size_t>(lim - o) < need) {
      out.commit(o);
      o = out.space(need);
    }
    if (mark) {
      std::memcpy(o, "\\K{", 3);
      o += 3;
    }
    for (size_t i = 0; i < m; ++i) o = put_escape(o, static_cast<unsigned char>(p[i]));
    if (mark) *o++ = '}';
    p += m;
  }
  out.commit(o);
}

}  // namespace srcfmt::fmt
