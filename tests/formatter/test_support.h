// test_support.h - helpers shared by the formatter tests: a Writer that
// writes into memory, and a language definition built from a keyword list.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "setup.h"
#include "writer.h"

namespace srcfmt::fmt::testing {

// Collects everything written through its Writer.
class Capture {
 public:
  Capture() : f_(open_memstream(&data_, &size_)), out_(std::make_unique<Writer>(f_)) {}
  ~Capture() {
    out_.reset();
    std::fclose(f_);
    std::free(data_);
  }
  Writer& out() { return *out_; }
  std::string text() {
    out_->flush();
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  size_t size_ = 0;
  std::FILE* f_;
  std::unique_ptr<Writer> out_;
};

// A language with the blank-separated keywords of `kw`.
inline LanguageDef keywords(const char* kw, bool onecase = false) {
  LanguageDef lang;
  lang.strings.assign(kw, kw + std::strlen(kw) + 1);
  char* p = lang.strings.data();
  while (*p) {
    while (*p == ' ') *p++ = '\0';
    if (!*p) break;
    lang.l_keywds.push_back(p);
    while (*p && *p != ' ') ++p;
  }
  lang.l_onecase = onecase;
  return lang;
}

}  // namespace srcfmt::fmt::testing
