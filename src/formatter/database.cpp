// database.cpp - the run's database when no "-d" names one, --list and the
// choice of entry by file name (see database.h).
#include "database.h"

#include <cstdio>

namespace srcfmt::fmt {
namespace {

// Whether `path` opens and reads (a directory opens on some systems but does
// not read).
bool readable(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  // The byte itself is ignored: the read only makes a failure show in ferror. An empty file gives
  // end of file without an error and so counts as readable.
  std::fgetc(f);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

void choose_database(Settings& set, const Defaults& d) {
  // Empty text means "read defsfile", so a copy chosen earlier must not outlive a new path.
  set.defstext = {};
  if (d.env_defsfile != nullptr && d.env_defsfile[0] != '\0') {
    set.defsfile = d.env_defsfile;
    return;
  }
  set.defsfile = d.defsfile;
  // defsfile keeps the default path even when the copy is used; describe_database names it as the
  // missing file.
  if (!d.builtin.empty() && !readable(d.defsfile)) set.defstext = d.builtin;
}

defs::Source database_source(const Settings& set) {
  defs::Source src;
  src.path = set.defsfile;
  src.text = set.defstext;
  // Derived from the text alone, so code that names another file must also clear defstext, as "-d"
  // does.
  src.in_memory = !set.defstext.empty();
  return src;
}

std::string describe_database(const Settings& set) {
  if (set.defstext.empty()) return set.defsfile;
  return "built-in copy (no file " + set.defsfile + ")";
}

int list_database(const Settings& set, Writer& out, defs::ReportFn report) {
  std::vector<defs::CatalogEntry> entries;
  if (!defs::read_catalog(database_source(set), entries)) {
    const std::string msg = "cannot find srcfmtdefs file " + set.defsfile + "\n";
    report(msg.c_str());
    return 1;
  }
  out.puts("# database: ");
  out.puts(describe_database(set).c_str());
  out.put('\n');
  for (const defs::CatalogEntry& e : entries) {
    out.puts(e.names.c_str());
    if (!e.files.empty()) {
      out.put('\t');
      out.puts(e.files.c_str());
    }
    out.put('\n');
  }
  return 0;
}

std::string language_for_file(FileLanguages& fl, const Settings& set, const char* path,
                              std::string& note) {
  note.clear();
  const defs::Source src = database_source(set);
  // The path alone is not enough: the built-in copy carries the default path, and a later "-d"
  // with that same path differs only in in_memory.
  if (!fl.loaded || fl.path != src.path || fl.in_memory != src.in_memory) {
    fl.path = src.path;
    fl.in_memory = src.in_memory;
    // A failed read is remembered too, so later files do not retry it until the database changes.
    fl.opened = defs::read_catalog(src, fl.entries);
    fl.loaded = true;
  }
  if (!fl.opened) return {};
  for (const defs::CatalogEntry& e : fl.entries) {
    if (!e.files.empty() && defs::matches_file_name(e.files, path)) return e.name;
  }
  note = "srcfmt: no entry lists the file name of ";
  note += path;
  note += "; formatted as ";
  note += set.language;
  note += '\n';
  return {};
}

}  // namespace srcfmt::fmt
