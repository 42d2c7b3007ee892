// input.cpp - reads a source input as text, in line pieces.
// Carriage returns are dropped wherever they stand; a Ctrl-Z ends the input
// for good; a piece holds at most kLineMax characters and keeps its line
// feed.  Tested by the golden cases in tests/golden/cases (driver-cr-and-ctrl-z,
// driver-long-lines, driver-nul-in-line, hostile-*-every-position,
// hostile-piece-boundaries) and tests/hostile/big_inputs.py.
#include "input.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "settings.h"

namespace srcfmt::fmt {
namespace {
constexpr size_t kBlock = 1 << 16;  // bytes read from the file at a time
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
  error_ = 0;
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
  error_ = 0;
  pos_ = len_ = 0;
  return 0;
}

bool Input::fill() {
  if (ended_ || fp_ == nullptr) return false;
  if (block_.size() < kBlock) block_.resize(kBlock);
  errno = 0;
  len_ = std::fread(block_.data(), 1, kBlock, fp_);
  pos_ = 0;
  if (len_ < kBlock && std::ferror(fp_)) {
    // What was read before the error is still delivered; the input ends.
    error_ = errno != 0 ? errno : EIO;
    ended_ = true;
  }
  if (len_ == 0) {
    ended_ = true;
    return false;
  }
  return true;
}

bool Input::read_line(char* buf) {
  size_t n = 0;
  while (n < kLineMax) {
    if (pos_ == len_ && !fill()) break;
    const char* p = block_.data() + pos_;
    const char* const stop = block_.data() + len_;
    while (p < stop && n < kLineMax) {
      // What this piece can still take: up to its room, the block's end and
      // its line feed.  A CR or Ctrl-Z inside that interrupts the copy.
      size_t span = std::min(static_cast<size_t>(stop - p), size_t{kLineMax} - n);
      const auto* nl = static_cast<const char*>(std::memchr(p, '\n', span));
      if (nl != nullptr) span = static_cast<size_t>(nl - p) + 1;
      const auto* cr = static_cast<const char*>(std::memchr(p, '\r', span));
      const auto* z = static_cast<const char*>(std::memchr(p, kCtrlZ, span));
      const char* q = cr == nullptr ? z : z == nullptr ? cr : std::min(cr, z);
      if (q == nullptr) {
        std::memcpy(buf + n, p, span);
        n += span;
        p += span;
        if (nl != nullptr) {
          pos_ = static_cast<size_t>(p - block_.data());
          buf[n] = '\0';
          return true;
        }
        continue;
      }
      std::memcpy(buf + n, p, static_cast<size_t>(q - p));
      n += static_cast<size_t>(q - p);
      p = q + 1;
      if (*q == kCtrlZ) {
        ended_ = true;
        pos_ = len_;
        buf[n] = '\0';
        return n > 0;
      }
      // A carriage return is dropped and takes no room.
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
