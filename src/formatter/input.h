// input.h - a source input read as text, in line pieces.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

namespace srcfmt::fmt {

// A source input read as text: carriage returns dropped, Ctrl-Z ends it for
// good, lines delivered in pieces of at most kLineMax characters.
class Input {
 public:
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() { close(); }

  // Reads from standard input (not owned).
  void use_stdin();
  // Opens `path`; returns 0 or the errno of the failure (a directory gives
  // EISDIR).  The previous input is closed only when the open succeeds.
  int open(const char* path);
  // Reads the next piece into `buf` (kLineMax + 1 bytes) and terminates it;
  // a NUL inside the piece ends its text.  False at the end of the input.
  bool read_line(char* buf);
  // Modification time of a regular file, otherwise the current time.
  long long mtime() const;
  // The errno of a read that failed (the input then ends there), or 0.
  int error() const { return error_; }

 private:
  bool fill();
  void close();
  std::FILE* fp_ = nullptr;  // current input
  bool owned_ = false;       // fp_ was opened here
  bool ended_ = false;       // end of file or Ctrl-Z seen
  int error_ = 0;            // errno of a failed read
  size_t pos_ = 0;           // next unread byte in block_
  size_t len_ = 0;           // bytes in block_
  std::vector<char> block_;  // read-ahead block
};

}  // namespace srcfmt::fmt
