// catalog.cpp - the walk over every entry of a database, for listing the
// entries, choosing one by file name and checking a database.  Tested by
// tests/srcfmtdefs/catalog_test.cpp.
#include <memory>

#include "srcfmtdefs.h"
#include "text.h"

namespace srcfmt::defs {

// Walks a database from start to end and turns it into raw entries, then into catalog entries with
// their names and file patterns. read_catalog collects the raw entries first and then looks each
// one up again by its first name through a Reader, so that "tc" references are merged before "fn"
// is read. matches_file_name tests a path against a pattern list, one blank-separated word at a
// time.
bool read_entries(const Source& src, std::vector<RawEntry>& out, int max_len) {
  out.clear();
  text::TextFile tf;
  if (src.in_memory) {
    tf.use(src.text);
  } else if (!tf.open(src.path.c_str())) {
    return false;
  }
  auto buf = std::make_unique<char[]>(static_cast<size_t>(max_len) + 1);
  auto lines = std::make_unique<int[]>(static_cast<size_t>(max_len));
  for (;;) {
    RawEntry e;
    e.line = tf.line;
    const text::Read got = text::read_entry(tf, buf.get(), max_len, lines.get());
    // An empty buffer alone does not prove that nothing was left: a text ending in a lone
    // backslash and line feed also leaves it empty, but the line number has moved on, so that
    // entry is kept as unended.
    if (got == text::Read::kEnded && buf[0] == '\0' && e.line == tf.line) break;
    // A NUL ends the entry's text, as it does for a lookup.
    e.text = buf.get();
    e.lines.assign(lines.get(), lines.get() + e.text.size());
    e.cut = got == text::Read::kCut;
    e.unended = got == text::Read::kEnded;
    out.push_back(std::move(e));
    if (got == text::Read::kEnded) break;
  }
  return !tf.failed;
}

std::vector<std::string> entry_names(std::string_view entry) {
  std::vector<std::string> names;
  const size_t end = entry.find(':');
  std::string_view field = entry.substr(0, end);
  for (;;) {
    const size_t bar = field.find('|');
    // "c||C" gives "c", "" and "C"; an empty field still gives one empty name, so the result has a
    // first element for read_catalog to take.
    names.emplace_back(field.substr(0, bar));
    if (bar == std::string_view::npos) break;
    field.remove_prefix(bar + 1);
  }
  return names;
}

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Whether all of `name` matches all of `pat` ("*" any text).
bool glob_match(std::string_view pat, std::string_view name) {
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;  // last "*" and where its text ends
  while (n < name.size()) {
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pat.size() && pat[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // After a mismatch the last "*" takes one more character and matching restarts behind it.
      // With "*.c" and "a.b.c" the first dot matches, "b" fails, and the retry succeeds from the
      // second dot.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

}  // namespace

bool matches_file_name(std::string_view patterns, std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t i = 0;
  while (i < patterns.size()) {
    while (i < patterns.size() && is_blank(patterns[i])) ++i;
    size_t j = i;
    while (j < patterns.size() && !is_blank(patterns[j])) ++j;
    if (j > i && glob_match(patterns.substr(i, j - i), name)) return true;
    i = j;
  }
  return false;
}

bool read_catalog(const Source& src, std::vector<CatalogEntry>& out) {
  out.clear();
  std::vector<RawEntry> raw;
  if (!read_entries(src, raw, kEntrySize - 1)) return false;
  Reader reader(nullptr);
  if (src.in_memory) reader.read_text(src.text);
  for (const RawEntry& e : raw) {
    if (e.text.empty() || e.text[0] == '#' || e.unended) continue;
    CatalogEntry c;
    c.names = e.text.substr(0, e.text.find(':'));
    c.name = entry_names(e.text).front();
    c.line = e.line;
    char entry[kEntrySize];
    // The count adds up over lookups by the same reader, so without this reset later entries would
    // run into kMaxRefs.
    reader.hopcount = 0;
    // A failed lookup leaves `files` empty, but the entry is still listed.
    if (reader.tgetent(entry, c.name.c_str(), src.path.c_str()) == 1) {
      char value[kEntrySize];
      char* area = value;
      if (const char* v = reader.tgetstr("fn", &area, value + sizeof value)) c.files = v;
    }
    out.push_back(std::move(c));
  }
  return true;
}

}  // namespace srcfmt::defs
