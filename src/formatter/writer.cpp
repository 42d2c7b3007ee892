// writer.cpp - the one buffered writer all standard output goes through.
// Tested through every golden case (tests/golden/cases),
// tests/formatter/emitter_test.cpp, tests/formatter/writer_test.cpp (the
// output line's length) and the ctest cli.write-error-is-reported
// (tests/CMakeLists.txt).
#include "writer.h"

#include <cstring>

namespace srcfmt::fmt {
namespace {

// The last line feed of s[0..n), or null.
const char* last_line_feed(const char* s, size_t n) {
  for (size_t i = n; i > 0; --i)
    if (s[i - 1] == '\n') return s + i - 1;
  return nullptr;
}

}  // namespace

void Writer::puts(const char* s) {
  put(s, std::strlen(s));
}

void Writer::write_through(const char* s, size_t n) {
  if (const char* lf = last_line_feed(s, n))
    line_start_ = written_ + static_cast<size_t>(lf - s) + 1;
  written_ += n;
  if (n != 0 && std::fwrite(s, 1, n, f_) != n) failed_ = true;
}

void Writer::drain() {
  write_through(buf_, len_);
  len_ = 0;
}

bool Writer::still_long() {
  if (const char* lf = last_line_feed(buf_, len_))
    line_start_ = written_ + static_cast<size_t>(lf - buf_) + 1;
  return written_ + len_ - line_start_ > kOutLineMax;
}

bool Writer::flush() {
  drain();
  if (std::fflush(f_) != 0 || std::ferror(f_)) failed_ = true;
  return !failed_;
}

}  // namespace srcfmt::fmt
