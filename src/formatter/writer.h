// writer.h - the one buffered writer all standard output goes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace srcfmt::fmt {

// An output line longer than this is broken for TeX with "%\n" before the
// next piece of a line, or between two characters of a title or a name, so
// that TeX's line buffer (200 000 bytes) always holds a line.
inline constexpr uint64_t kOutLineMax = 64 * 1024;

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
  // Whether the output line being written (the bytes after the last line
  // feed) is longer than kOutLineMax.  A subtraction and a compare until
  // it may be; only then is the buffer searched for its last line feed.
  bool long_line() { return written_ + len_ - line_start_ > kOutLineMax && still_long(); }
  // Writes out everything buffered.  Returns false if any write failed.
  bool flush();

 private:
  void drain();
  void write_through(const char* s, size_t n);
  bool still_long();     // long_line() after finding the last line feed in buf_
  std::FILE* f_;         // destination stream
  size_t len_ = 0;       // bytes waiting in buf_
  bool failed_ = false;  // a write has failed
  uint64_t written_ = 0;     // bytes handed to the stream
  uint64_t line_start_ = 0;  // offset after a line feed, at most that of the last one
  char buf_[kSize];      // pending output
};

}  // namespace srcfmt::fmt
