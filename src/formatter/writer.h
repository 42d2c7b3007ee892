// writer.h - the one buffered writer all standard output goes through.
#pragma once

#include <cstddef>
#include <cstdio>

namespace srcfmt::fmt {

// Buffered writer for standard output (or any FILE*).  Nothing is written
// per character to stdio; flush() must be called before exiting.
class Writer {
 public:
  explicit Writer(std::FILE* f) : f_(f) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { flush(); }

  void put(char c) {
    if (len_ == kSize) drain();
    buf_[len_++] = c;
  }
  void put(const char* s, size_t n) {
    if (n > kSize - len_) {
      drain();
      if (n > kSize) {
        write_through(s, n);
        return;
      }
    }
    for (size_t i = 0; i < n; ++i) buf_[len_ + i] = s[i];
    len_ += n;
  }
  void puts(const char* s);  // a NUL-terminated text

  // Bulk writing without a call per character: space(n) makes at least n
  // bytes (n <= kSize) free, draining first when fewer are, and returns
  // where the next byte goes; limit() is the end of the free space.  Write
  // there, then hand the position after the last byte written to commit().
  char* space(size_t n) {
    if (n > kSize - len_) drain();
    return buf_ + len_;
  }
  char* limit() { return buf_ + kSize; }
  static constexpr size_t kSize = 1 << 16;  // bytes buffered before a write
  void commit(const char* p) { len_ = static_cast<size_t>(p - buf_); }
  // Writes out everything buffered.  Returns false if any write failed.
  bool flush();

 private:
  void drain();
  void write_through(const char* s, size_t n);
  std::FILE* f_;         // destination stream
  size_t len_ = 0;       // bytes waiting in buf_
  bool failed_ = false;  // a write has failed
  char buf_[kSize];      // pending output
};

}  // namespace srcfmt::fmt
