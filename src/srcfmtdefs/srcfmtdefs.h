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
#include <string>
#include <string_view>
#include <vector>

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

  // Makes every later lookup read `text` (which must outlive the reader)
  // instead of opening its file; the file name is then only a name.
  void read_text(std::string_view text) {
    text_ = text;
    reads_text_ = true;
  }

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
  std::string_view text_;           // the database, when held in memory
  bool reads_text_ = false;         // lookups read text_, not a file
};

// Where a database is read from: the file at `path`, or, when `in_memory`,
// `text` (a copy compiled into the program), for which `path` is only a name.
struct Source {
  std::string path;
  std::string_view text;
  bool in_memory = false;
};

// One entry of a database as the walk over all entries reads it.
struct RawEntry {
  std::string text;        // the entry, continuation lines joined
  int line = 0;            // physical line where it starts
  std::vector<int> lines;  // physical line of each character of `text`
  bool cut = false;        // longer than the walk's maximum: the rest was dropped
  bool unended = false;    // the text ended before its line feed (never found)
};

// Reads every entry of `src` in order, comments and empty entries included.
// An entry longer than `max_len` characters is cut there; with max_len
// kEntrySize - 1 the entries are those a lookup sees (the rest of a cut
// physical line is the next entry), with a larger one each logical line is
// one entry.  False when the database cannot be opened or read (a directory).
bool read_entries(const Source& src, std::vector<RawEntry>& out, int max_len);

// The names of an entry's names field (empty ones included), in order.
std::vector<std::string> entry_names(std::string_view entry);

// True when the file name of `path` (the part after its last "/") matches one
// of the words of `patterns` (separated by blanks and tabs), in which "*"
// stands for any text, also none, and every other character for itself.
bool matches_file_name(std::string_view patterns, std::string_view path);

// A named entry of a database, as --list shows it and --auto chooses it.
struct CatalogEntry {
  std::string names;  // the names field as written ("c|C|h")
  std::string name;   // the first name, the one looked up for the entry
  std::string files;  // its "fn" value after merging "tc" (empty when none)
  int line = 0;       // physical line where it starts
};

// The entries of `src` in order, without comments and empty entries.  The
// lookups that merge each entry report nothing.  False when the database
// cannot be opened.
bool read_catalog(const Source& src, std::vector<CatalogEntry>& out);

}  // namespace srcfmt::defs
