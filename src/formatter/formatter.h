// formatter.h - the formatter: run driver, text emitter, language setup and
// line scanner.
//
// run() is the whole program.  The other entry points are exposed so that
// each stage can be tested alone: the emitter writes one stretch of a line,
// the scanner formats one line, the setup loads one language entry.
//
// Lines are NUL-terminated byte strings held in a line buffer; positions are
// pointers into it and "the end of the text" is the terminating NUL.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "regexp.h"
#include "srcfmtdefs.h"

namespace srcfmt::fmt {

inline constexpr int kLineMax = 511;     // characters of one line piece
inline constexpr int kProcDepth = 20;    // procedures kept on the stack
inline constexpr int kProcName = 80;     // characters of a stacked name
inline constexpr int kNameMax = 512;     // a captured name: a line plus NUL
inline constexpr int kDefaultTab = 8;    // tab width when none or a bad one is given
inline constexpr int kMaxTab = 64;       // largest accepted tab width

// Run settings; changed only by the options that name them.
struct Settings {
  std::string language = "c";  // entry looked up for each input
  std::string defsfile;        // language database path
  std::string_view defstext;   // when not empty: the database itself (the
                               // built-in copy), read instead of defsfile
  int16_t tabwidth = kDefaultTab;  // columns per tab stop, always 1..64
  int16_t nokeyw = 0;          // non-zero: no keyword marks, no procedures
};

// Buffered writer for standard output (or any FILE*).  Nothing is written
// per character to stdio; flush() must be called before exiting.
class Writer {
 public:
  explicit Writer(std::FILE* f) : f_(f) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { flush(); }

  void put(char c) {
    if (len_ == kSize) drain();
    buf_[len_++] = c;
  }
  void put(const char* s, size_t n) {
    if (n > kSize - len_) {
      drain();
      if (n > kSize) {
        write_through(s, n);
        return;
      }
    }
    for (size_t i = 0; i < n; ++i) buf_[len_ + i] = s[i];
    len_ += n;
  }
  void puts(const char* s);  // a NUL-terminated text

  // Bulk writing without a call per character: space(n) makes at least n
  // bytes (n <= kSize) free, draining first when fewer are, and returns
  // where the next byte goes; limit() is the end of the free space.  Write
  // there, then hand the position after the last byte written to commit().
  char* space(size_t n) {
    if (n > kSize - len_) drain();
    return buf_ + len_;
  }
  char* limit() { return buf_ + kSize; }
  void commit(const char* p) { len_ = static_cast<size_t>(p - buf_); }
  // Writes out everything buffered.  Returns false if any write failed.
  bool flush();

 private:
  static constexpr size_t kSize = 1 << 16;  // bytes buffered before a write
  void drain();
  void write_through(const char* s, size_t n);
  std::FILE* f_;        // destination stream
  size_t len_ = 0;      // bytes waiting in buf_
  bool failed_ = false;  // a write has failed
  char buf_[kSize];     // pending output
};

// The keyword table arranged for iskw, so that an identifier is compared
// only with the keywords it can equal.  A keyword matches exactly one
// identifier run: its first character and the identifier characters right
// after it (its key).  Filled by the language setup from l_keywds; while
// `built` is false (a definition made by hand), iskw walks l_keywds.
struct KeywordIndex {
  static constexpr int kLongKey = 64;  // keys this long or longer share one length bit
  bool built = false;                  // the index matches l_keywds
  uint64_t lengths[256] = {};          // per first byte: bit n-1 set when a key of length n exists
  uint16_t group[257] = {};            // keys of first byte b: keys[group[b]] .. keys[group[b+1]-1]
  std::vector<const char*> keys;       // keywords grouped by first byte, in table order
  std::vector<uint16_t> keylen;        // each key's length (at most kLongKey), in step with `keys`
};

// The loaded language definition of the current input.
struct LanguageDef {
  std::vector<char> strings;               // keyword text; l_keywds point into it
  std::vector<const char*> l_keywds;       // keywords in "kw" order
  std::optional<re::Pattern> l_prcbeg;     // procedure start
  std::optional<re::Pattern> l_combeg;     // comment start ("cb")
  std::optional<re::Pattern> l_comend;     // comment end ("ce")
  std::optional<re::Pattern> l_acmbeg;     // alternate comment start ("ab")
  std::optional<re::Pattern> l_acmend;     // alternate comment end ("ae")
  std::optional<re::Pattern> l_strbeg;     // string start
  std::optional<re::Pattern> l_strend;     // string end
  std::optional<re::Pattern> l_chrbeg;     // character literal start
  std::optional<re::Pattern> l_chrend;     // character literal end
  std::optional<re::Pattern> l_blkbeg;     // block start
  std::optional<re::Pattern> l_blkend;     // block end
  bool l_onecase = false;                  // the language ignores case
  bool l_toplex = false;                   // procedures only outside blocks
  re::Compare re_strncmp = re::exact_strncmp;  // keyword and literal comparison
  KeywordIndex kwindex;                    // l_keywds arranged for iskw
};

// Scanner state carried from line to line within one input.
struct ScanState {
  bool incomm = false;     // a comment is open
  int16_t comtype = 0;     // 0: opened by "cb", 1: by "ab"
  bool instr = false;      // a string is open
  bool inchr = false;      // a character literal is open
  int16_t blklevel = 0;    // block nesting level, may go below 0
  char pstack[kProcDepth][kProcName + 1] = {};  // open procedures, innermost on top
  int16_t plstack[kProcDepth] = {};             // block level at each procedure's start
  int16_t psptr = -1;      // top of the procedure stack, -1 when empty
  bool prccont = false;    // a block end closed a procedure inside another
  char pname[kNameMax] = {};  // name captured by the last isproc
};

// Everything the formatting of one line reads and writes.
struct Job {
  Writer& out;                 // standard output
  const Settings& set;         // run settings
  const LanguageDef& lang;     // current language
  ScanState& st;               // scanner state of the current input
  re::MatchContext mc{};       // _start, _escaped and the comparison
};

// --- text emitter ---------------------------------------------------------

// Writes each character of `cp` through the translation table; null writes
// nothing.
void putstr(Writer& out, const char* cp);

// Writes the line's characters from `start` through `end` (both included;
// nothing when end < start), marking tab runs and, unless `nix` or nokeyw,
// keywords.  A keyword that would reach past `end` is written unmarked.
void putKcp(Job& job, const char* start, const char* end, bool nix);

// Display column of `os` counted from `s` (tabs to the next stop, control
// characters two columns, a well-formed UTF-8 sequence one column, any other
// byte of 128 or above two).
int16_t width(int16_t tabwidth, const char* s, const char* os);

// Length of the keyword starting at `s`, or 0.
int iskw(const LanguageDef& lang, const char* s);

// --- language setup -------------------------------------------------------

enum class SetupResult { ok, no_entry, no_database };

// Looks set.language up in set.defsfile and fills `lang`; may raise
// set.nokeyw.  On failure writes the message to standard error (through
// `report`) and returns the failure; `lang` is then unusable.
SetupResult setup_language(Settings& set, LanguageDef& lang, defs::ReportFn report);

// --- line scanner ---------------------------------------------------------

// Clears the scanner state for a new input.
void reset_scan(ScanState& st, re::MatchContext& mc);

// True when the procedure pattern matches the line starting at `s`; the
// name is left in st.pname.
bool isproc(Job& job, const char* s);

// Formats the line that starts at `os` (NUL-terminated, with its line feed
// when it has one).
void putScp(Job& job, const char* os);

// --- input ----------------------------------------------------------------

// A source input read as text: carriage returns dropped, Ctrl-Z ends it for
// good, lines delivered in pieces of at most kLineMax characters.
class Input {
 public:
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() { close(); }

  // Reads from standard input (not owned).
  void use_stdin();
  // Opens `path`; returns 0 or the errno of the failure (a directory gives
  // EISDIR).  The previous input is closed only when the open succeeds.
  int open(const char* path);
  // Reads the next piece into `buf` (kLineMax + 1 bytes) and terminates it;
  // a NUL inside the piece ends its text.  False at the end of the input.
  bool read_line(char* buf);
  // Modification time of a regular file, otherwise the current time.
  long long mtime() const;

 private:
  bool fill();
  void close();
  std::FILE* fp_ = nullptr;  // current input
  bool owned_ = false;       // fp_ was opened here
  bool ended_ = false;       // end of file or Ctrl-Z seen
  size_t pos_ = 0;           // next unread byte in block_
  size_t len_ = 0;           // bytes in block_
  std::vector<char> block_;  // read-ahead block
};

// --- driver ---------------------------------------------------------------

struct Defaults;  // database.h

// Runs the program on the arguments (argv[0] is the program name), with the
// database settings it was built with.  Returns the exit status.
int run(int argc, const char* const* argv, const Defaults& defaults);
// The same with the original lookup: no built-in copy, no SRCFMTDEFS, the
// default path "c:/tex/inputs/srcfmtdefs".
int run(int argc, const char* const* argv);

}  // namespace srcfmt::fmt
