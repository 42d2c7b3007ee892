// srcfmtdefs.h - the language database reader.
//
// The database is a text file with one entry per language: a names field
// ("c|C|c language") followed by ":"-separated capability fields (flags "oc",
// strings "cb=/*", numbers "xx#8", cancelled "oc@").  An entry may continue
// another with a last field "tc=name".  Reader finds an entry by name and
// answers queries on it.  Tested by tests/srcfmtdefs/lookup_test.cpp,
// references_test.cpp and queries_test.cpp.
#pragma once

#include <cstdint>

namespace srcfmt::defs {

inline constexpr int kEntrySize = 1024;  // an entry: 1023 characters + NUL
inline constexpr int kMaxRefs = 32;      // "tc" references followed per lookup

// Every string value of an entry is shorter than the entry, so kEntrySize
// bytes of space per value fetched with tgetstr always hold it whole.  (Values
// may overlap: a field walk stops at every ":", also at an escaped one, so the
// values of several fields together can be longer than the entry.)

// Receives each message as it occurs ("Bad srcfmt entry\n", ...).
using ReportFn = void (*)(const char* msg);

// Writes `msg` to standard error, unbuffered.
void report_to_stderr(const char* msg);

class Reader {
 public:
  explicit Reader(ReportFn report = report_to_stderr) : report_(report) {}

  // Looks `name` up in database `file` and places the entry, with its "tc"
  // reference merged, in `bp` (kEntrySize bytes), which becomes the entry
  // that queries read.  Returns 1 when found, 0 when not found or the entry
  // failed a check (a message may have been reported), -1 when the file
  // cannot be opened (also when `file` is null).  A null `bp` or `name`
  // gives 0.  A path that opens but cannot be read (a directory) holds no
  // entry.  References add to hopcount; reset it before a new lookup.  After
  // a result other than 1 there is no current entry: queries answer absent.
  int tgetent(char* bp, const char* name, const char* file);

  // True when the current entry carries `np` as one of its names (false
  // when there is no current entry or `np` is null).
  bool tnamatch(const char* np) const;

  // Resolves a last "tc" field of the current entry: 1 when there is none or
  // it was merged, 0 on failure (message reported where there is one).
  int tnchktc();

  // Queries on the current entry (meant for after tgetent returned 1).  A
  // null or too short `id`, or no current entry, gives absent.
  bool tgetflag(const char* id) const;
  // Copies the value of string capability `id` to *area (never writing at or
  // past `area_end`: a value that does not fit is cut), terminates it,
  // moves *area past the terminator and returns the copy; nullptr (and
  // *area unchanged) when absent or cancelled, or when there is no room even
  // for the terminator (*area >= area_end).
  char* tgetstr(const char* id, char** area, const char* area_end) const;
  // The numeric capability `id` (16-bit arithmetic), or -1 when absent or
  // cancelled.
  int16_t tgetnum(const char* id) const;

  int hopcount = 0;  // "tc" references followed in the current lookup

 private:
  // Passes `msg` to report_ (when there is one).
  void report(const char* msg) const;

  ReportFn report_;                 // where messages go
  char* tbuf_ = nullptr;            // the current entry
  const char* filename_ = nullptr;  // database of the current lookup
};

}  // namespace srcfmt::defs
