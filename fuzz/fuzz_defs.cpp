// fuzz_defs.cpp - libFuzzer target for the language database reader.
//
// Input: a language name, a line feed, then the bytes of a database file.
// The database is written to a scratch file; the name is looked up with
// tgetent (into a buffer of exactly kEntrySize bytes on the heap, so that any
// overrun is caught), then every query runs on a set of capability names:
// tgetflag, tgetnum, and tgetstr into one shared area of bounded size and into
// small areas of every size from 0 to kSmallAreas - 1.
//
// Properties checked besides "no crash, no leak, no sanitizer report": the
// lookup result is 0 or 1 (the file exists), a found entry is terminated
// within its buffer and carries the name, references stay within the limit,
// messages are the reader's three, after a failed lookup every query answers
// absent, and every value lies inside its area and is terminated there.
// Seeds: fuzz/make_seeds.sh; runs: fuzz/run.sh.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "srcfmtdefs.h"

namespace {

using srcfmt::fuzz::require;
namespace defs = srcfmt::defs;

// Capability names every input is queried with: those the formatter reads,
// a number and a reference name, and names too short to match anything.
constexpr const char* kIds[] = {"kw", "pb", "cb", "ce", "ab", "ae", "sb", "se", "bb", "be",
                                "lb", "le", "oc", "tl", "tc", "xx", "c",  "",   "kwx"};
constexpr size_t kSmallAreas = 6;  // small areas tried: 0 to 5 bytes

void check_message(const char* msg) {
  require(std::strcmp(msg, "Srcfmt entry too long\n") == 0 ||
              std::strcmp(msg, "Bad srcfmt entry\n") == 0 ||
              std::strcmp(msg, "Infinite tc= loop\n") == 0,
          "unknown database message");
}

// A value handed back by tgetstr lies in [start, end), is terminated before
// `end`, and the write position moved just past its terminator.
void check_value(const char* v, const char* start, const char* end, const char* area) {
  if (v == nullptr) return;
  require(v >= start && v < end, "value outside its area");
  const void* nul = std::memchr(v, '\0', static_cast<size_t>(end - v));
  require(nul != nullptr, "value not terminated inside its area");
  require(area == static_cast<const char*>(nul) + 1, "write position not past the value");
}

void query_all(const defs::Reader& r, std::string_view extra_id, bool found) {
  // One shared area of an entry's size: values follow one another and the
  // later ones are cut when it fills up.
  auto shared = std::make_unique<char[]>(defs::kEntrySize);
  char* area = shared.get();
  const char* const shared_end = shared.get() + defs::kEntrySize;

  std::string extra(extra_id.substr(0, 2));
  for (const char* id : kIds) {
    for (const char* q : {id, extra.c_str()}) {
      const bool flag = r.tgetflag(q);
      const int16_t num = r.tgetnum(q);
      char* before = area;
      const char* v = r.tgetstr(q, &area, shared_end);
      if (v == nullptr) require(area == before, "write position moved for an absent value");
      check_value(v, shared.get(), shared_end, area);
      if (!found)
        require(!flag && num == -1 && v == nullptr, "query answered after a failed lookup");
      for (size_t n = 0; n < kSmallAreas; ++n) {
        auto small = std::make_unique<char[]>(n == 0 ? 1 : n);
        char* at = small.get();
        const char* sv = r.tgetstr(q, &at, small.get() + n);
        if (n == 0) require(sv == nullptr && at == small.get(), "value written into no room");
        check_value(sv, small.get(), small.get() + n, at);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const srcfmt::fuzz::ScratchDir dir;
  static const std::string db = dir.path("defs");

  std::string_view in = srcfmt::fuzz::as_text(data, size);
  const size_t nl = in.find('\n');
  const std::string name(in.substr(0, nl));  // a NUL in it ends the name
  dir.write("defs", nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1));

  defs::Reader r(check_message);
  r.hopcount = 0;
  auto bp = std::make_unique<char[]>(defs::kEntrySize);
  const int got = r.tgetent(bp.get(), name.c_str(), db.c_str());
  require(got == 0 || got == 1, "lookup result neither 0 nor 1 for a file that exists");
  require(r.hopcount <= defs::kMaxRefs + 1, "more references followed than allowed");
  if (got == 1) {
    require(std::memchr(bp.get(), '\0', defs::kEntrySize) != nullptr, "entry not terminated");
    require(r.tnamatch(name.c_str()), "found entry does not carry the name");
  }
  query_all(r, name, got == 1);
  return 0;
}
