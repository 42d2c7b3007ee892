// database.h - which language database a run reads when no "-d" names one,
// and the options that look at a whole database: --list, and --auto's choice
// of entry by file name.  Tested by the golden cases db-lookup-*, auto-*,
// list-* and check-*, and by tests/srcfmtdefs/catalog_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings.h"
#include "srcfmtdefs.h"
#include "writer.h"

namespace srcfmt::fmt {

// What the program was built with, handed to run() by main.
struct Defaults {
  const char* defsfile = "c:/tex/inputs/srcfmtdefs";  // the default database path
  const char* env_defsfile = nullptr;  // value of SRCFMTDEFS (null: unset, or not read)
  std::string_view builtin;            // built-in copy of the bundled database (empty: none)
};

// Sets the database of a run that has read no "-d" yet: a non-empty
// env_defsfile names it (a file that cannot be opened is then reported like
// one named with "-d"); otherwise the default path, unless it cannot be read
// and there is a built-in copy, which is then used.
void choose_database(Settings& set, const Defaults& d);

// The database the settings name.
defs::Source database_source(const Settings& set);

// How the settings' database is named to a user: its path, or the built-in
// copy and the default path it stands in for.
std::string describe_database(const Settings& set);

// --list: writes "# database: " and describe_database(), then each named
// entry as its names field, a tab and its file names.  Returns the exit
// status: 0, or 1 (after "cannot find srcfmtdefs file ..." through `report`)
// when the database cannot be opened.
int list_database(const Settings& set, Writer& out, defs::ReportFn report);

// The entries of one database, read once for --auto.
struct FileLanguages {
  std::string path;  // database they were read from
  bool in_memory = false;
  bool loaded = false;  // `entries` belong to path/in_memory
  bool opened = false;  // the database could be read
  std::vector<defs::CatalogEntry> entries;
};

// The language --auto chooses for the file `path`: the first name of the
// first entry whose "fn" matches its file name.  Empty when none does; then
// `note` tells so (unless the database cannot be opened: the language setup
// reports that).
std::string language_for_file(FileLanguages& fl, const Settings& set, const char* path,
                              std::string& note);

}  // namespace srcfmt::fmt
