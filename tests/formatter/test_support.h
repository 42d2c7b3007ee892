// test_support.h - helpers shared by the formatter tests: a Writer that
// writes into memory, a language definition loaded by the language setup
// from a keyword list, and the keyword test's table walk as an oracle.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "ascii.h"
#include "regexp.h"
#include "settings.h"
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

// A language whose entry has the keyword list `kw` (and "oc" when
// `onecase`), loaded by the language setup as the program loads one: the
// keywords split and the keyword index built.  Fails the test when the
// setup does.
inline LanguageDef keywords(const char* kw, bool onecase = false) {
  static int serial = 0;
  const std::string path = ::testing::TempDir() + "srcfmt_keywords_" +
                           std::to_string(static_cast<long>(getpid())) + "_" +
                           std::to_string(serial++);
  std::ofstream(path, std::ios::binary) << "x:kw=" << kw << (onecase ? ":oc:\n" : ":\n");
  Settings set;
  set.language = "x";
  set.defsfile = path;
  LanguageDef lang;
  const SetupResult r = setup_language(set, lang, [](const char* msg) { ADD_FAILURE() << msg; });
  std::remove(path.c_str());
  EXPECT_EQ(r, SetupResult::ok) << kw;
  EXPECT_EQ(set.nokeyw, 0) << kw;
  return lang;
}

// The keyword test as the program's definition states it, walking l_keywds
// in order: the length of the identifier run at `s` when some keyword
// matches it, else 0.  The keyword index (iskw) must agree with it.
inline int iskw_by_table(const LanguageDef& lang, const char* s) {
  const int n = ascii::ident_run(s);
  for (const char* kw : lang.l_keywds) {
    if (!lang.l_onecase && kw[0] != s[0]) continue;
    if (re::re_strncmp(s, kw, n, lang.case_mode()) == 0 &&
        !ascii::is_ident(static_cast<unsigned char>(kw[n])))
      return n;
  }
  return 0;
}

}  // namespace srcfmt::fmt::testing
