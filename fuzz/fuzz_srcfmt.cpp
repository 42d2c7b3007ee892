// fuzz_srcfmt.cpp - libFuzzer target for the whole program: srcfmt::fmt::run
// on a fuzzed database, fuzzed sources and a command line chosen by the input.
//
// Input: three header bytes (option bits, tab value, language switch), then
// the parts separated by kSeparator: a language name, the database, and up
// to kMaxSources source files.  The database and sources are written to a
// scratch folder of this process and named on the command line:
//
//   srcfmt -d DB [-n] [-tTAB] [-lLANG] [--auto] [-h TITLE] SRC1 [-lc] [SRC2 ...]
//          [-] [-h] [-d] [MISSING]
//
// and, when the third header byte asks, also "srcfmt -d DB --list" and
// "srcfmt --check DB" (the sources are then named with fn-matching names).
//
// Standard output goes to /dev/null (set once), standard input is /dev/null.
// Properties checked besides "no crash, no leak, no sanitizer report, no
// hang": the exit status is 0, or 1 only when a file that does not exist was
// named; --list gives 0, --check 0 or 1.  Seeds: fuzz/make_seeds.sh; runs: fuzz/run.sh.
#include <string>
#include <string_view>
#include <vector>

#include "driver.h"
#include "fuzz_support.h"

namespace {

using srcfmt::fuzz::require;

constexpr size_t kHeader = 3;      // option bits, tab value, language switch
constexpr size_t kMaxSources = 3;  // source files one input can hold

// Option bits of the first header byte.
constexpr unsigned kNoKeywords = 0x01;  // "-n" before the sources
constexpr unsigned kTab = 0x02;         // "-t" with the second header byte
constexpr unsigned kTitle = 0x04;       // "-h TITLE" before the sources
constexpr unsigned kSwitchC = 0x08;     // "-lc" before the second source
constexpr unsigned kDashEnd = 0x10;     // "-" at the end: the last input again
constexpr unsigned kHeadEnd = 0x20;     // "-h" at the end: the last input again
constexpr unsigned kDefsEnd = 0x40;     // "-d" at the end: nothing after it
constexpr unsigned kMissing = 0x80;     // a file that does not exist, at the end

// Bits of the third header byte.
constexpr unsigned kUseLanguage = 0x01;  // pass "-lLANG"
constexpr unsigned kAuto = 0x02;         // "--auto" before the sources
constexpr unsigned kWhole = 0x04;        // also --list and --check on the database

// A source file name an fn field may list: "src.LANG", or LANG itself.
std::string auto_name(const std::string& language, bool extension) {
  std::string lang = std::string(language.c_str()).substr(0, 100);
  std::string name = extension ? "src." + lang : lang;
  const bool taken = name == "defs" || name == "missing" || name == "." || name == "..";
  if (name.empty() || taken || name.find('/') != std::string::npos) name = "src.x";
  return name;
}

int run(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  return srcfmt::fmt::run(static_cast<int>(args.size()), argv.data());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  srcfmt::fuzz::silence_stdout();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const srcfmt::fuzz::ScratchDir dir;
  if (size < kHeader) return 0;
  const unsigned opts = data[0];
  const int tab = static_cast<signed char>(data[1]);
  const bool use_language = (data[2] & kUseLanguage) != 0;
  const bool by_name = (data[2] & kAuto) != 0;
  const bool whole = (data[2] & kWhole) != 0;
  const std::vector<std::string_view> parts = srcfmt::fuzz::split_parts(
      srcfmt::fuzz::as_text(data + kHeader, size - kHeader), 2 + kMaxSources);

  const std::string language(parts[0]);  // a NUL in it ends the name
  dir.write("defs", parts.size() > 1 ? parts[1] : std::string_view());
  std::vector<std::string> sources;
  for (size_t i = 2; i < parts.size(); ++i) {
    std::string name = "src" + std::to_string(i - 2);
    if (by_name && i < 4) name = auto_name(language, i == 2);
    dir.write(name, parts[i]);
    sources.push_back(dir.path(name));
  }

  std::vector<std::string> args = {"srcfmt", "-d", dir.path("defs")};
  if (opts & kNoKeywords) args.push_back("-n");
  if (opts & kTab) args.push_back("-t" + std::to_string(tab));
  if (use_language) args.push_back("-l" + std::string(language.c_str()));
  if (by_name) args.push_back("--auto");
  if (opts & kTitle) args.insert(args.end(), {"-h", "Title_#{1}"});
  for (size_t i = 0; i < sources.size(); ++i) {
    if (i == 1 && (opts & kSwitchC)) args.push_back("-lc");
    args.push_back(sources[i]);
  }
  if (opts & kDashEnd) args.push_back("-");
  if (opts & kHeadEnd) args.push_back("-h");
  if (opts & kDefsEnd) args.push_back("-d");
  if (opts & kMissing) args.push_back(dir.path("missing"));

  const int status = run(args);
  require(status == 0 || (status == 1 && (opts & kMissing)), "unexpected exit status");
  if (whole) {
    require(run({"srcfmt", "-d", dir.path("defs"), "--list"}) == 0, "--list failed");
    const int checked = run({"srcfmt", "--check", dir.path("defs")});
    require(checked == 0 || checked == 1, "unexpected --check status");
  }
  return 0;
}
