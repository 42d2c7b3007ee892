// floor.cpp - the least work any TeX source formatter must do: read the input
// in large blocks and write every byte through a 128-entry TeX escape table
// into one large output buffer.  No lines, no keywords, no patterns.
//
// bench/throughput.sh times it beside srcfmt; it is a measuring tool, not
// part of the program, and has no tests of its own.
//
// Usage: floor [FILE]   (standard input when no file is named)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kReadBlock = 1 << 16;  // bytes asked for by one read()
constexpr size_t kOutBuffer = 1 << 18;  // output bytes gathered before a write()
constexpr size_t kEntryMax = 4;         // longest text of one table entry

// One table entry: its text padded to kEntryMax bytes, and its length.
struct Entry {
  char text[kEntryMax];  // the text written for the character (padded)
  unsigned char len;     // how many bytes of `text` count
};

// The same escapes as the emitter's translation table.  SYNC(printtab)
struct Table {
  Entry e[256];  // one entry per byte; 128-255 stand for themselves

  Table() {
    for (int c = 0; c < 256; ++c) set(c, nullptr);
    for (int c = 1; c < 32; ++c) {
      char t[4] = {'\\', '^', static_cast<char>(c + 64), 0};
      set(c, t);
    }
    set(0, "");
    set('\t', "\t");
    set('\n', "}}\n");
    set(12, "");
    set(28, "\\^\\!");
    set(30, "\\^\\^");
    set('"', "\\\"");
    set('#', "\\#");
    set('$', "\\$");
    set('%', "\\%");
    set('&', "\\&");
    set('\'', "\\'");
    set('-', "\\-");
    set('/', "\\/");
    set('<', "\\<");
    set('>', "\\>");
    set('\\', "\\!");
    set('^', "\\^");
    set('_', "\\_");
    set('{', "\\{");
    set('|', "\\|");
    set('}', "\\}");
    set('~', "\\~");
    set(127, "\\^?");
  }

  // Sets the text of code `c`; null means the character itself.
  void set(int c, const char* s) {
    Entry& x = e[c];
    std::memset(x.text, 0, kEntryMax);
    if (s == nullptr) {
      x.text[0] = static_cast<char>(c);
      x.len = 1;
    } else {
      x.len = static_cast<unsigned char>(std::strlen(s));
      std::memcpy(x.text, s, x.len);
    }
  }
};

// Writes all `n` bytes of `p` to fd 1; false on a write error.
bool write_all(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(1, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int fd = 0;
  if (argc > 1) {
    fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) {
      std::perror(argv[1]);
      return 1;
    }
  }
  static const Table table;
  std::vector<unsigned char> in(kReadBlock);
  // Room for one whole block at the longest escape, so a block never has to
  // check for space per byte.
  std::vector<char> out(kOutBuffer + kReadBlock * kEntryMax);
  size_t used = 0;
  for (;;) {
    ssize_t got = ::read(fd, in.data(), kReadBlock);
    if (got < 0) {
      if (errno == EINTR) continue;
      std::perror("read");
      return 1;
    }
    if (got == 0) break;
    char* o = out.data() + used;
    for (ssize_t i = 0; i < got; ++i) {
      const Entry& x = table.e[in[static_cast<size_t>(i)]];
      std::memcpy(o, x.text, kEntryMax);
      o += x.len;
    }
    used = static_cast<size_t>(o - out.data());
    if (used >= kOutBuffer) {
      if (!write_all(out.data(), used)) return 1;
      used = 0;
    }
  }
  if (!write_all(out.data(), used)) return 1;
  return 0;
}
