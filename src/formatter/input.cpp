// input.cpp - reads a source input as text, in line pieces.
// Carriage returns are dropped wherever they stand; a Ctrl-Z ends the input
// for good; a piece holds at most kLineMax characters and keeps its line
// feed.  Tested by tests/formatter/input_test.cpp and the golden cases.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "formatter.h"

namespace srcfmt::fmt {
namespace {
constexpr size_t kBlock = 1 << 16;  // bytes read from the file at a time
constexpr char kCtrlZ = 26;         // ends a text file
}  // namespace

void Input::close() {
  if (owned_ && fp_ != nullptr) std::fclose(fp_);
  fp_ = nullptr;
  owned_ = false;
}

void Input::use_stdin() {
  close();
  fp_ = stdin;
  ended_ = false;
  pos_ = len_ = 0;
}

int Input::open(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return errno != 0 ? errno : ENOENT;
  struct stat sb;
  if (fstat(fileno(f), &sb) == 0 && S_ISDIR(sb.st_mode)) {
    std::fclose(f);
    return EISDIR;
  }
  close();
  fp_ = f;
  owned_ = true;
  ended_ = false;
  pos_ = len_ = 0;
  return 0;
}

bool Input::fill() {
  if (ended_ || fp_ == nullptr) return false;
  if (block_.size() < kBlock) block_.resize(kBlock);
  len_ = std::fread(block_.data(), 1, kBlock, fp_);
  pos_ = 0;
  if (len_ == 0) {
    ended_ = true;
    return false;
  }
  return true;
}

bool Input::read_line(char* buf) {
  int n = 0;
  while (n < kLineMax) {
    if (pos_ == len_ && !fill()) break;
    const char* p = block_.data() + pos_;
    const char* stop = block_.data() + len_;
    // Copy plain bytes in one sweep; stop at CR, Ctrl-Z or a line feed.
    while (p < stop && n < kLineMax) {
      char c = *p;
      if (c == '\r') {
        ++p;
        continue;
      }
      if (c == kCtrlZ) {
        ended_ = true;
        pos_ = len_;
        buf[n] = '\0';
        return n > 0;
      }
      buf[n++] = c;
      ++p;
      if (c == '\n') {
        pos_ = static_cast<size_t>(p - block_.data());
        buf[n] = '\0';
        return true;
      }
    }
    pos_ = static_cast<size_t>(p - block_.data());
  }
  buf[n] = '\0';
  return n > 0;
}

long long Input::mtime() const {
  struct stat sb;
  if (fp_ != nullptr && fstat(fileno(fp_), &sb) == 0 && S_ISREG(sb.st_mode))
    return static_cast<long long>(sb.st_mtime);
  return static_cast<long long>(std::time(nullptr));
}

}  // namespace srcfmt::fmt
