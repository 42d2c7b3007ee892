// defs_test_support.h - helpers shared by the database reader's tests: a
// message recorder, temporary database files and a one-call lookup.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "srcfmtdefs.h"

namespace srcfmt::defs::testing {

// Messages reported since the last clear.  ReportFn carries no context, so
// the recorder has to be reachable from a plain function.
inline std::vector<std::string>& recorded() {
  static std::vector<std::string> messages;
  return messages;
}
inline void record(const char* msg) {
  recorded().push_back(msg);
}

// Path of fixture database `name`.
inline std::string fixture(const char* name) {
  return std::string(SRCFMT_DEFS_FIXTURES) + "/" + name;
}

// A database file holding `text` exactly, removed again at the end of scope.
class TempDb {
 public:
  explicit TempDb(const std::string& text) {
    path_ = ::testing::TempDir() + "srcfmtdefs-XXXXXX";
    int fd = mkstemp(path_.data());
    EXPECT_GE(fd, 0) << path_;
    if (fd >= 0) {
      EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
      close(fd);
    }
  }
  ~TempDb() { std::remove(path_.c_str()); }
  TempDb(const TempDb&) = delete;
  TempDb& operator=(const TempDb&) = delete;
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;  // the file's path
};

// One top-level lookup (hopcount reset first) with its outcome.  The reader
// and the entry buffer stay for queries.
struct Lookup {
  Reader reader{record};              // records its messages
  char buf[kEntrySize + 1];           // the entry, with one guard byte after it
  int result = 0;                     // what tgetent returned
  std::vector<std::string> messages;  // what it reported

  Lookup(const char* file, const char* name) {
    std::fill(std::begin(buf), std::end(buf), '\x7f');
    recorded().clear();
    reader.hopcount = 0;
    result = reader.tgetent(buf, name, file);
    messages = recorded();
    EXPECT_EQ(buf[kEntrySize], '\x7f') << "entry buffer overrun";
  }
  std::string entry() const { return buf; }
};

// Test name for a table case: its index and its `about` text, with every
// character that cannot stand in a test name turned into "_".
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name = std::to_string(info.index) + "_" + info.param.about;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

}  // namespace srcfmt::defs::testing
