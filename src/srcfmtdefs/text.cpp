// text.cpp - the database read as text (see text.h).  Tested through the
// lookup tests (tests/srcfmtdefs) and the catalog tests.
#include "text.h"

#include <cstring>

#include "text_limits.h"

namespace srcfmt::defs::text {

// Turns a file or a text in memory into logical lines. open or use picks the source, next_char
// refills the block from it and filters the bytes, and read_entry builds entries from the result.
// Position, line and end flag carry over between calls and are not reset by open or use, so an
// object serves one pass.
bool TextFile::open(const char* path) {
  close();
  fp = std::fopen(path, "rb");
  return fp != nullptr;
}

void TextFile::use(std::string_view text) {
  close();
  mem = text;
}

void TextFile::close() {
  if (fp != nullptr) std::fclose(fp);
  fp = nullptr;
}

int next_char(TextFile& tf) {
  for (;;) {
    if (tf.ended) return kEnd;
    if (tf.pos == tf.len) {
      if (tf.fp != nullptr) {
        tf.len = std::fread(tf.block, 1, sizeof tf.block, tf.fp);
      } else {
        tf.len = tf.mem.size() < sizeof tf.block ? tf.mem.size() : sizeof tf.block;
        std::memcpy(tf.block, tf.mem.data(), tf.len);
        tf.mem.remove_prefix(tf.len);
      }
      tf.pos = 0;
      if (tf.len == 0) {  // end of text, or a read error (a directory)
        tf.ended = true;
        tf.failed = tf.fp != nullptr && std::ferror(tf.fp) != 0;
        continue;
      }
    }
    int c = tf.block[tf.pos++];
    if (c == '\r') continue;
    if (c == kCtrlZ) {
      tf.ended = true;
      continue;
    }
    if (c == '\n') ++tf.line;
    return c;
  }
}

Read read_entry(TextFile& tf, char* bp, int max_len, int* line_of) {
  int n = 0;  // characters kept
  for (;;) {
    // Taken before the read, because next_char already counts a line feed it returns.
    const int line = tf.line;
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
    // Tested after the line feed, so exactly max_len characters still make a complete entry. With
    // max_len 3, "abcdef" gives "abc", loses "d" and leaves "ef".
    if (n >= max_len) {
      bp[n] = '\0';
      return Read::kCut;
    }
    if (line_of != nullptr) line_of[n] = line;
    bp[n++] = static_cast<char>(c);
  }
}

}  // namespace srcfmt::defs::text
