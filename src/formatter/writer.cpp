// writer.cpp - the one buffered writer all standard output goes through.
// Tested through every golden case (tests/golden/cases),
// tests/formatter/emitter_test.cpp and the ctest cli.write-error-is-reported
// (tests/CMakeLists.txt).
#include "writer.h"

#include <cstring>

namespace srcfmt::fmt {

void Writer::puts(const char* s) {
  put(s, std::strlen(s));
}

void Writer::write_through(const char* s, size_t n) {
  if (n != 0 && std::fwrite(s, 1, n, f_) != n) failed_ = true;
}

void Writer::drain() {
  write_through(buf_, len_);
  len_ = 0;
}

bool Writer::flush() {
  drain();
  if (std::fflush(f_) != 0 || std::ferror(f_)) failed_ = true;
  return !failed_;
}

}  // namespace srcfmt::fmt
