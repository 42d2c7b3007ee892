// lookup.cpp - finding an entry in the language database: reading the file as
// text, joining continuation lines, matching names and merging a last "tc"
// reference.  Tested by tests/srcfmtdefs/lookup_test.cpp and
// tests/srcfmtdefs/references_test.cpp.
#include <cstdio>
#include <cstring>

#include "srcfmtdefs.h"
#include "text_limits.h"

namespace srcfmt::defs {

namespace {

constexpr int kBlockSize = 1024;              // bytes read from the database at a time
constexpr int kMaxEntryLen = kEntrySize - 1;  // characters an entry holds
constexpr int kEnd = -1;                      // next_char: no more text

constexpr const char* kMsgTooLong = "Srcfmt entry too long\n";
constexpr const char* kMsgBad = "Bad srcfmt entry\n";
constexpr const char* kMsgLoop = "Infinite tc= loop\n";

// The database opened by one lookup, read as text in blocks: carriage returns
// are dropped wherever they stand, and a Ctrl-Z or a read error ends the text
// for good.  Every level of reference resolution has its own.
struct TextFile {
  std::FILE* fp = nullptr;          // the open database
  unsigned char block[kBlockSize];  // the last block read
  size_t len = 0;                   // bytes in `block`
  size_t pos = 0;                   // next byte of `block` to hand out
  bool ended = false;               // end of text reached (end of file, error, Ctrl-Z)
};

// Returns the next character of the text (0-255), or kEnd.
int next_char(TextFile& tf) {
  for (;;) {
    if (tf.ended) return kEnd;
    if (tf.pos == tf.len) {
      tf.len = std::fread(tf.block, 1, sizeof tf.block, tf.fp);
      tf.pos = 0;
      if (tf.len == 0) {  // end of file, or a read error (a directory)
        tf.ended = true;
        continue;
      }
    }
    int c = tf.block[tf.pos++];
    if (c == '\r') continue;
    if (c == kCtrlZ) {
      tf.ended = true;
      continue;
    }
    return c;
  }
}

// What read_entry found.
enum class Read {
  kEntry,  // a complete entry
  kCut,    // an entry cut at kMaxEntryLen characters
  kEnded,  // the text ended before the entry was complete
};

// Reads the next entry (one logical line) into `bp` and terminates it.  A
// line feed after a backslash joins the next physical line (the backslash is
// removed).  When the entry is full, the character that did not fit is
// dropped and the entry ends there (kCut); the rest of the physical line
// starts the next entry.  After kEnded `bp` is terminated but holds no entry.
Read read_entry(TextFile& tf, char* bp) {
  int n = 0;  // characters kept
  for (;;) {
    int c = next_char(tf);
    if (c == kEnd) {
      bp[n] = '\0';
      return Read::kEnded;
    }
    if (c == '\n') {
      if (n > 0 && bp[n - 1] == '\\') {
        --n;
        continue;
      }
      bp[n] = '\0';
      return Read::kEntry;
    }
    if (n >= kMaxEntryLen) {
      bp[n] = '\0';
      return Read::kCut;
    }
    bp[n++] = static_cast<char>(c);
  }
}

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
  TextFile tf;
  tf.fp = std::fopen(file, "rb");
  if (tf.fp == nullptr) return -1;
  for (;;) {
    Read got = read_entry(tf, bp);
    if (got == Read::kEnded) break;
    if (got == Read::kCut) report(kMsgTooLong);
    tbuf_ = bp;
    if (tnamatch(name)) {
      std::fclose(tf.fp);
      int found = tnchktc();
      if (found != 1) tbuf_ = nullptr;
      return found;
    }
  }
  std::fclose(tf.fp);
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
