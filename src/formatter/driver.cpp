// driver.cpp - the run driver: reads the command line in order, frames the
// document, and formats each input (a named file or standard input).
// Tested by the golden cases in tests/golden/cases.
#include "driver.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "ascii.h"
#include "check.h"
#include "database.h"
#include "emitter.h"
#include "input.h"
#include "job.h"
#include "scanner.h"
#include "settings.h"
#include "setup.h"
#include "writer.h"

#ifndef SRCFMT_VERSION
#define SRCFMT_VERSION "0.0"
#endif

namespace srcfmt::fmt {
namespace {

constexpr const char* kOpening = "\\input texlst\n{\n";
constexpr const char* kClosing = "\\vfill\\eject\\headline={\\hfil}\n}\n";
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The whole run's state.
struct Run {
  Writer out{stdout};    // the document
  Settings set;          // options read so far
  LanguageDef lang;      // language of the current input
  ScanState st;          // scanner state of the current input
  Input in;              // the current input: a named file or standard input
  std::string fname;     // name written into file lines
  std::string in_name = "-";  // name of the current input in reports
  bool by_name = false;  // --auto: the language follows each file's name
  FileLanguages files;   // the entries --auto chooses from
};

// Outcome of formatting one input: go on with the arguments, stop the run
// (status 0), or stop it after a read error (status 1).
enum class Step { go_on, stop, failed };

void write_stderr(const char* msg) {
  defs::report_to_stderr(msg);
}

// The leading decimal number of `p`, as the C library's atoi reads it, kept
// to 16 bits.
int16_t parse_tab(const char* p) {
  while (*p == ' ' || *p == '\t' || (*p >= 10 && *p <= 13)) ++p;
  bool neg = false;
  if (*p == '+' || *p == '-') neg = *p++ == '-';
  uint16_t v = 0;
  for (; ascii::is_digit(static_cast<unsigned char>(*p)); ++p)
    v = static_cast<uint16_t>(v * 10u + static_cast<unsigned>(*p - '0'));
  if (neg) v = static_cast<uint16_t>(0u - v);
  return static_cast<int16_t>(v);
}

void write_file_line(Run& run) {
  std::time_t t = static_cast<std::time_t>(run.in.mtime());
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) std::memset(&tm, 0, sizeof tm);
  int mon = tm.tm_mon >= 0 && tm.tm_mon < 12 ? tm.tm_mon : 0;
  char stamp[64];
  int n = std::snprintf(stamp, sizeof stamp, "},{%02d:%02d},{%s %02d %04d}\n", tm.tm_hour,
                        tm.tm_min, kMonths[mon], tm.tm_mday, tm.tm_year + 1900);
  run.out.puts("\\File{");
  putstr(run.out, run.fname.c_str());
  if (n > 0) run.out.put(stamp, static_cast<size_t>(n) < sizeof stamp ? n : sizeof stamp - 1);
}

// The report of a file that cannot be opened or read: "NAME: REASON".
void report_file_error(const std::string& name, int err) {
  std::string msg = name;
  msg += ": ";
  msg += std::strerror(err);
  msg += '\n';
  write_stderr(msg.c_str());
}

// Formats the current input.  Stops the run when the language cannot be set up.
Step format_input(Run& run) {
  if (setup_language(run.set, run.lang, write_stderr) != SetupResult::ok) return Step::stop;
  Job job{run.out, run.set, run.lang, run.st};
  job.mc.mode = run.lang.case_mode();
  job.mc.ident = run.lang.ident_table();
  reset_scan(run.st, job.mc);
  write_file_line(run);

  char buf[kLineMax + 1];
  while (run.in.read_line(buf)) {
    const char* os = buf;
    if (buf[0] == '\f') {
      run.out.puts("\\NewPage\n");
      if (buf[1] == '\n') continue;
      os = buf + 1;
    }
    run.st.prccont = false;
    // The pieces of a long line (or of lines cut by a NUL) share an output
    // line; past kOutLineMax it is broken where TeX ignores the break.
    if (run.out.long_line()) run.out.put("%\n", 2);
    run.out.put("\\L{\\LB{", 7);
    putScp(job, os);
    if (run.st.prccont && run.st.psptr >= 0) {
      run.out.put("\\ProcCont{", 10);
      putstr(run.out, run.st.pstack[run.st.psptr]);
      run.out.put('}');
    }
  }
  if (int err = run.in.error(); err != 0) {
    // What was read is kept and the document is ended as if the input
    // ended there (a last line without its line feed included), so that
    // TeX typesets it; the status says it failed.
    report_file_error(run.in_name, err);
    run.out.puts(kClosing);
    return Step::failed;
  }
  return Step::go_on;
}

// Flushes everything written; a failed write to standard output is
// reported and turns the status into 1.
int flush_output(Writer& out, int status) {
  if (!out.flush()) {
    std::string msg = "srcfmt: error writing output: ";
    msg += std::strerror(errno != 0 ? errno : EIO);
    msg += '\n';
    write_stderr(msg.c_str());
    return 1;
  }
  return status;
}

// Ends the run.
int finish(Run& run, int status) { return flush_output(run.out, status); }

bool prefix(const char* arg, char opt) {
  return arg[0] == '-' && arg[1] == opt;
}

bool is(const char* arg, const char* opt) {
  return std::strcmp(arg, opt) == 0;
}

// A long option that writes something else than a document: "--help",
// "--version", "--list" or "--check", standing where a file name would be
// read (not as the value of "-h" or "-d", and not after "-").
struct Request {
  const char* what = nullptr;      // the option, or null
  const char* file = nullptr;      // the argument after "--check", if any
  const char* defsfile = nullptr;  // the last "-d" before the option, if any
};

Request info_request(int argc, const char* const* argv) {
  Request r;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (is(a, "--help") || is(a, "--version") || is(a, "--list") || is(a, "--check")) {
      r.what = a;
      if (is(a, "--check") && i + 1 < argc) r.file = argv[i + 1];
      return r;
    }
    if (is(a, "-")) break;
    if (prefix(a, 'd') && i + 1 < argc) r.defsfile = argv[i + 1];
    if (is(a, "-h") || prefix(a, 'd')) ++i;  // skip the value
  }
  return Request{};
}

void print_help(Writer& out, const Defaults& d) {
  out.puts(
      "usage: srcfmt [options] [file ...]\n"
      "Turns program source files into plain-TeX input for the texlst macros.\n"
      "Options are read in order and apply to the files after them:\n"
      "  -lLANG     language entry of the following files (default: c)\n"
      "  --auto     choose the entry of each following file by its name\n"
      "             (a later -l fixes the language again)\n"
      "  -d FILE    language database (default: ");
  if (!d.builtin.empty()) out.puts("the file named by $SRCFMTDEFS,\n             else ");
  out.puts(d.defsfile);
  if (!d.builtin.empty()) out.puts(",\n             else the copy built into srcfmt");
  out.puts(
      ")\n"
      "  -tN        columns per tab stop, 1 to 64 (default: 8)\n"
      "  -n         no keyword marks and no procedure marks\n"
      "  -h TITLE   write a title; as the last argument, format standard input\n"
      "  -          format standard input and ignore the remaining arguments\n"
      "  --list     list the database's entries and their file names\n"
      "  --check [FILE]  report the mistakes in the database (or FILE)\n"
      "  --help     show this text;  --version  show the version\n"
      "Standard input is formatted when there are no arguments at all, and by\n"
      "\"-\" or a last \"-h\".  The document goes to standard output.\n");
}

// --check: the problems go to standard output, one a line.
int print_check(Writer& out, const Settings& set, const char* file) {
  defs::Source src = database_source(set);
  if (file != nullptr) src = defs::Source{file, {}, false};
  std::vector<Problem> problems;
  if (!check_database(src, problems)) {
    write_stderr(("cannot find srcfmtdefs file " + src.path + "\n").c_str());
    return 1;
  }
  for (const Problem& p : problems) {
    out.puts(format_problem(src.in_memory ? "(built-in)" : src.path, p).c_str());
    out.put('\n');
  }
  return problems.empty() ? 0 : 1;
}

// Carries out a Request.  Returns the exit status.
int answer(const Request& r, const Defaults& d) {
  Writer out(stdout);
  Settings set;
  choose_database(set, d);
  if (r.defsfile != nullptr) {
    set.defsfile = r.defsfile;
    set.defstext = {};
  }
  int status = 0;
  if (is(r.what, "--version")) {
    out.puts("srcfmt " SRCFMT_VERSION "\n");
  } else if (is(r.what, "--help")) {
    print_help(out, d);
  } else if (is(r.what, "--list")) {
    status = list_database(set, out, write_stderr);
  } else {
    status = print_check(out, set, r.file);
  }
  return flush_output(out, status);
}

// What run does after an argument.
enum class Next {
  more,  // read the next argument
  done,  // no more arguments are read: write the closing
  stop,  // the language could not be set up: end at once, status 0
  fail,  // an input file could not be opened or read: end at once, status 1
};

// Formats the current input; `then` is what follows unless the run stops.
Next format_now(Run& run, Next then) {
  switch (format_input(run)) {
    case Step::stop:
      return Next::stop;
    case Step::failed:
      return Next::fail;
    case Step::go_on:
      break;
  }
  return then;
}

// Reads the argument at argv[i] (and its value, if it takes one), acts on
// it and moves i past what it read.
Next take_argument(Run& run, int argc, const char* const* argv, int& i) {
  const char* a = argv[i];
  if (std::strcmp(a, "-h") == 0) {
    if (i == argc - 1) {
      // "-h" as the last argument: an empty title, then standard input.
      run.out.puts("\\Head{}\n");
      return format_now(run, Next::done);
    }
    run.out.puts("\\Head{");
    putstr(run.out, argv[i + 1]);
    run.out.puts("}\n");
    i += 2;
    // A title with nothing after it: standard input is formatted.
    return i >= argc ? format_now(run, Next::more) : Next::more;
  }
  if (std::strcmp(a, "-") == 0) return format_now(run, Next::done);
  if (std::strcmp(a, "-n") == 0) {
    // A counter used as a flag: it never wraps back to 0.
    if (run.set.nokeyw < INT16_MAX) ++run.set.nokeyw;
    ++i;
    return Next::more;
  }
  if (prefix(a, 'l')) {
    run.set.language = a + 2;
    run.by_name = false;
    ++i;
    return Next::more;
  }
  if (prefix(a, 'd')) {
    if (i + 1 >= argc) return Next::done;  // "-d" without a path ends the arguments
    run.set.defsfile = argv[i + 1];
    run.set.defstext = {};
    i += 2;
    return Next::more;
  }
  if (is(a, "--auto")) {
    run.by_name = true;
    ++i;
    return Next::more;
  }
  if (prefix(a, 't')) {
    int16_t t = parse_tab(a + 2);
    run.set.tabwidth = (t < 1 || t > kMaxTab) ? static_cast<int16_t>(kDefaultTab) : t;
    ++i;
    return Next::more;
  }
  // A file name.
  if (int err = run.in.open(a); err != 0) {
    report_file_error(a, err);
    return Next::fail;
  }
  run.fname = a;
  run.in_name = a;
  ++i;
  if (!run.by_name) return format_now(run, Next::more);
  // --auto: this input only is formatted in the language its name chooses.
  std::string note;
  std::string chosen = language_for_file(run.files, run.set, a, note);
  if (!note.empty()) write_stderr(note.c_str());
  if (chosen.empty()) return format_now(run, Next::more);
  std::swap(chosen, run.set.language);
  const Next next = format_now(run, Next::more);
  std::swap(chosen, run.set.language);
  return next;
}

}  // namespace

int run(int argc, const char* const* argv) {
  return run(argc, argv, Defaults{});
}

int run(int argc, const char* const* argv, const Defaults& defaults) {
  if (const Request r = info_request(argc, argv); r.what != nullptr) return answer(r, defaults);
  Run run;
  choose_database(run.set, defaults);
  run.in.use_stdin();
  run.out.puts(kOpening);

  Next next = argc <= 1 ? format_now(run, Next::done) : Next::more;
  for (int i = 1; next == Next::more && i < argc;) next = take_argument(run, argc, argv, i);
  switch (next) {
    case Next::stop:
      // The language or the database could not be set up: the message is
      // out and the document ends without its closing.  The status is
      // still 0, as it has always been for this failure: the failures of
      // an input that give 1 are a file that cannot be opened or read.
      return finish(run, 0);
    case Next::fail:
      // An input file could not be opened (nothing more is written) or
      // read (the document is already closed).
      return finish(run, 1);
    case Next::more:
    case Next::done:
      break;
  }
  run.out.puts(kClosing);
  return finish(run, 0);
}

}  // namespace srcfmt::fmt
