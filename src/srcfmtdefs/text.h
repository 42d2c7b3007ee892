// text.h - reading the database as text, shared by the lookup and the walk
// over all entries (catalog.cpp).  Private to the database reader.
//
// The text is read in blocks: carriage returns are dropped wherever they
// stand, and a Ctrl-Z or a read error ends it for good.  Entries are logical
// lines: a line feed after a backslash joins the next physical line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace srcfmt::defs::text {

inline constexpr int kBlockSize = 1024;  // bytes read from a file at a time
inline constexpr int kEnd = -1;          // next_char: no more text

// One pass over the database: a file opened here, or a text held in memory.
// Every level of reference resolution has its own.
struct TextFile {
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile() { close(); }

  // Opens the file at `path`; false when it cannot be opened.
  bool open(const char* path);
  // Reads `text` instead of a file (the text must outlive the pass).
  void use(std::string_view text);
  void close();

  std::FILE* fp = nullptr;          // the open database, or null
  std::string_view mem;             // the text read instead of a file
  unsigned char block[kBlockSize];  // the last block read
  size_t len = 0;                   // bytes in `block`
  size_t pos = 0;                   // next byte of `block` to hand out
  bool ended = false;               // end of text reached (end of file, error, Ctrl-Z)
  bool failed = false;              // a read failed (a directory, an I/O error)
  int line = 1;                     // physical line of the next character
};

// Returns the next character of the text (0-255), or kEnd.
int next_char(TextFile& tf);

// What read_entry found.
enum class Read {
  kEntry,  // a complete entry
  kCut,    // an entry cut at its maximum length
  kEnded,  // the text ended before the entry was complete
};

// Reads the next entry (one logical line) into `bp` (max_len + 1 bytes) and
// terminates it; the backslash of a joined line is removed.  When the entry
// is full, the character that did not fit is dropped and the entry ends there
// (kCut); the rest of the physical line starts the next entry.  After kEnded
// `bp` holds what was read of an unfinished entry.  When `line_of` is given
// (max_len entries), line_of[i] receives the physical line of character i.
Read read_entry(TextFile& tf, char* bp, int max_len, int* line_of = nullptr);

}  // namespace srcfmt::defs::text
