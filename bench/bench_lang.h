// bench_lang.h - the C language definition and the sample lines shared by the
// micro-benchmarks (match_bench.cpp, emitter_bench.cpp, scanner_bench.cpp).
// It mirrors the C entry that bench/same_output.sh writes, a typical C
// language of about 40 keywords.
// Measuring aid only; not covered by tests.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emitter.h"
#include "regexp.h"
#include "scanner.h"
#include "settings.h"
#include "setup.h"

namespace srcfmt::bench {

// The C entry that bench/same_output.sh writes.  SYNC(bench-c-entry)
inline constexpr char kCEntry[] =
    "c|C|c language:\\\n"
    "\t:pb=^\\d?(\\p\\d)?\\*?\\p\\d?\\(\\a\\)\\d?$:\\\n"
    "\t:bb={:be=}:cb=/*:ce=*/:ab=//:ae=$:sb=\":se=\\e\":lb=':le=\\e':\\\n"
    "\t:kw=auto break case char const continue default do double else enum extern\\\n"
    "\tfloat for goto if inline int long register return short signed sizeof static\\\n"
    "\tstruct switch typedef union unsigned void volatile while\\\n"
    "\t#define #else #endif #if #ifdef #ifndef #include:\n";

// Patterns of that entry, for the matcher benchmarks.
inline constexpr char kProcPattern[] = "^\\d?(\\p\\d)?\\*?\\p\\d?\\(\\a\\)\\d?$";
inline constexpr char kComBeg[] = "/*";
inline constexpr char kComEnd[] = "*/";
inline constexpr char kStrBeg[] = "\"";
inline constexpr char kStrEnd[] = "\\e\"";
inline constexpr char kBlkEnd[] = "}";

// Typical lines of C, each with its line feed.
inline constexpr const char* kCodeLine =
    "    if (state->count > 0 && (unsigned int)value < sizeof(struct buffer)) return -1;\n";
inline constexpr const char* kMixedLine =
    "static const char *names[] = { \"alpha\\\"\", /* first */ 'b', NULL }; // table\n";
inline constexpr const char* kCommentBody =
    " * Returns the number of bytes written, or -1 when the buffer is full. */\n";
inline constexpr const char* kStringBody = "unexpected \\\"%s\\\" in line %d\\n\", name, n);\n";
inline constexpr const char* kProcLine = "static int parse_header(const char *text, size_t len)\n";

// The C language as the language setup loads it from kCEntry.  Aborts when
// the setup fails (the benchmark would measure nothing).
inline fmt::LanguageDef c_language() {
  char path[] = "/tmp/srcfmt-bench-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0 ||
      write(fd, kCEntry, sizeof kCEntry - 1) != static_cast<ssize_t>(sizeof kCEntry - 1)) {
    std::perror("bench database");
    std::abort();
  }
  close(fd);
  fmt::Settings set;
  set.defsfile = path;
  fmt::LanguageDef lang;
  fmt::SetupResult r = fmt::setup_language(set, lang, defs::report_to_stderr);
  unlink(path);
  if (r != fmt::SetupResult::ok || set.nokeyw != 0) std::abort();
  return lang;
}

// A line copied into a line buffer, as the driver holds it.
struct LineBuf {
  char text[fmt::kLineMax + 1];  // the line and its terminator

  explicit LineBuf(const char* s) {
    std::strncpy(text, s, fmt::kLineMax);
    text[fmt::kLineMax] = '\0';
  }
  size_t size() const { return std::strlen(text); }
};

}  // namespace srcfmt::bench
