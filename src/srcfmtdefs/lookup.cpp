// lookup.cpp - finding an entry in the language database: reading the file as
// text, joining continuation lines, matching names and merging a last "tc"
// reference.  Tested by tests/srcfmtdefs/lookup_test.cpp and
// tests/srcfmtdefs/references_test.cpp.
#include <cstdio>
#include <cstring>

#include "srcfmtdefs.h"
#include "text.h"

namespace srcfmt::defs {

namespace {

constexpr int kMaxEntryLen = kEntrySize - 1;  // characters an entry holds

constexpr const char* kMsgTooLong = "Srcfmt entry too long\n";
constexpr const char* kMsgBad = "Bad srcfmt entry\n";
constexpr const char* kMsgLoop = "Infinite tc= loop\n";

}  // namespace

void report_to_stderr(const char* msg) {
  std::fputs(msg, stderr);
  std::fflush(stderr);
}

void Reader::report(const char* msg) const {
  if (report_ != nullptr) report_(msg);
}

int Reader::tgetent(char* bp, const char* name, const char* file) {
  tbuf_ = nullptr;
  filename_ = file;
  if (file == nullptr) return -1;
  if (bp == nullptr || name == nullptr) return 0;
  text::TextFile tf;
  if (reads_text_) {
    tf.use(text_);
  } else if (!tf.open(file)) {
    return -1;
  }
  for (;;) {
    text::Read got = text::read_entry(tf, bp, kMaxEntryLen);
    if (got == text::Read::kEnded) break;
    if (got == text::Read::kCut) report(kMsgTooLong);
    tbuf_ = bp;
    if (tnamatch(name)) {
      tf.close();
      int found = tnchktc();
      if (found != 1) tbuf_ = nullptr;
      return found;
    }
  }
  tbuf_ = nullptr;
  return 0;
}

bool Reader::tnamatch(const char* np) const {
  if (tbuf_ == nullptr || np == nullptr) return false;
  const char* bp = tbuf_;
  if (*bp == '#') return false;
  for (;;) {
    // Compare one name; the comparison may run over "|" (a wanted name
    // holding "|" is found where those names stand) but never past the
    // names field.
    const char* p = np;
    while (*p != '\0' && *bp == *p && *bp != ':') {
      ++bp;
      ++p;
    }
    if (*p == '\0' && (*bp == '|' || *bp == ':' || *bp == '\0')) return true;
    while (*bp != '\0' && *bp != ':' && *bp != '|') ++bp;
    if (*bp != '|') return false;
    ++bp;
  }
}

int Reader::tnchktc() {
  if (tbuf_ == nullptr) return 0;
  char* const entry = tbuf_;
  const int len = static_cast<int>(std::strlen(entry));

  // The last field starts after the last ":" that is not among the entry's
  // last two characters.
  int colon = len - 3;
  while (colon >= 0 && entry[colon] != ':') --colon;
  if (colon < 0) {
    report(kMsgBad);
    return 0;
  }
  const char* field = entry + colon + 1;
  if (field[0] != 't' || field[1] != 'c') return 1;

  // The referenced name runs from the field's fourth character (whatever the
  // third is) to the next ":" or the end; it is used whole, however long.
  char tcname[kEntrySize];
  int n = 0;
  if (field[2] != '\0') {
    for (const char* p = field + 3; *p != '\0' && *p != ':'; ++p) tcname[n++] = *p;
  }
  tcname[n] = '\0';

  if (++hopcount > kMaxRefs) {
    report(kMsgLoop);
    return 0;
  }
  char tcbuf[kEntrySize];
  if (tgetent(tcbuf, tcname, filename_) != 1) return 0;

  // Merge: this entry up to and including the ":" before its "tc" field, then
  // the referenced entry after its names field.
  const char* tail = tcbuf;
  while (*tail != '\0' && *tail != ':') ++tail;
  if (*tail == ':') ++tail;
  const int keep = colon + 1;
  int tail_len = static_cast<int>(std::strlen(tail));
  if (keep + tail_len > kMaxEntryLen) {
    report(kMsgTooLong);
    tail_len = kMaxEntryLen - keep;
  }
  std::memcpy(entry + keep, tail, static_cast<size_t>(tail_len));
  entry[keep + tail_len] = '\0';
  tbuf_ = entry;
  return 1;
}

}  // namespace srcfmt::defs
