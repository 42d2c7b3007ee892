// fuzz_support.cpp - input splitting and the scratch folder shared by the
// fuzz targets (see fuzz_support.h).  Exercised by every fuzz run.
#include "fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The sanitizers' own report channel (still open when libFuzzer discards
// standard error); absent in the coverage build, which has no sanitizers.
extern "C" void __sanitizer_report_error_summary(const char* summary) __attribute__((weak));

namespace srcfmt::fuzz {

// The parts are views into `data`, so its bytes must outlive them. Even empty input gives one
// (empty) part, so callers may read parts[0] unchecked.
std::vector<std::string_view> split_parts(std::string_view data, size_t max_parts) {
  std::vector<std::string_view> parts;
  // Stops one short of the limit, leaving a place for the remainder: with max_parts 5, at most
  // four cuts are made and the fifth part keeps any further separators.
  while (parts.size() + 1 < max_parts) {
    const size_t at = data.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(data.substr(0, at));
    data.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(data);
  return parts;
}

void require(bool ok, const char* what) {
  if (ok) return;
  std::string msg = "fuzz property failed: ";
  msg += what;
  // A weak symbol that nothing defines has a null address, so this test picks the channel at run
  // time.
  if (__sanitizer_report_error_summary != nullptr) {
    __sanitizer_report_error_summary(msg.c_str());
  } else {
    std::fprintf(stderr, "%s\n", msg.c_str());
    std::fflush(stderr);
  }
  std::abort();
}

ScratchDir::ScratchDir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  templ += "/srcfmt-fuzz-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable, terminated copy.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  require(mkdtemp(buf.data()) != nullptr, "cannot create a scratch folder");
  dir_ = buf.data();
}

ScratchDir::~ScratchDir() {
  // rmdir removes only an empty folder, so the files recorded by write() go first.
  for (const std::string& n : names_) std::remove(path(n).c_str());
  rmdir(dir_.c_str());
}

std::string ScratchDir::path(std::string_view name) const {
  std::string p = dir_;
  p += '/';
  p += name;
  return p;
}

void ScratchDir::write(std::string_view name, std::string_view bytes) const {
  const std::string p = path(name);
  std::FILE* f = std::fopen(p.c_str(), "wb");
  require(f != nullptr, "cannot write a scratch file");
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the test so the file is closed even after a short write, and so a failed
  // flush counts as an error.
  require(std::fclose(f) == 0 && ok, "cannot write a scratch file");
  // Each name is recorded once; targets rewrite the same files for every input, and the list would
  // otherwise grow with each run.
  if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.emplace_back(name);
}

void silence_stdout() {
  require(std::freopen("/dev/null", "w", stdout) != nullptr, "cannot silence standard output");
  require(std::freopen("/dev/null", "r", stdin) != nullptr, "cannot empty standard input");
}

}  // namespace srcfmt::fuzz
