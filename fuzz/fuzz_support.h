// fuzz_support.h - what the fuzz targets share: cutting one fuzz input into
// parts, and a private scratch folder for the files the program under test
// opens.  Used by fuzz_defs.cpp, fuzz_regexp.cpp and fuzz_srcfmt.cpp; the
// targets are run by fuzz/run.sh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace srcfmt::fuzz {

// Separates the parts of a multi-part input (database, sources, ...).  The
// two bytes 0xFE 0xFF never occur in UTF-8 or ASCII text, so a seed made of
// real files splits exactly where its maker joined them.
inline constexpr std::string_view kSeparator = "\xFE\xFF";

// Splits `data` at each kSeparator into at most `max_parts` parts (the last
// part keeps any further separators).  Always returns at least one part.
std::vector<std::string_view> split_parts(std::string_view data, size_t max_parts);

// Views fuzz bytes as text.
inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Stops the process with a message on standard error when `ok` is false, so
// that libFuzzer records the input as a crash.  `what` says which property
// failed.
void require(bool ok, const char* what);

// A folder of its own for this process (fuzzers may run side by side),
// created at construction and removed with its files at destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The path of file `name` inside the folder.
  std::string path(std::string_view name) const;
  // Replaces file `name` with `bytes`; stops the process if that fails.
  void write(std::string_view name, std::string_view bytes) const;

 private:
  std::string dir_;                         // the folder's path
  mutable std::vector<std::string> names_;  // files written, removed at the end
};

// Points standard output (and standard input) at /dev/null, once per process:
// the program under test writes a whole document for every input.
void silence_stdout();

}  // namespace srcfmt::fuzz
