// check.cpp - `srcfmt --check` (see check.h): reads every entry of a database
// the way a lookup does and reports what would make it behave otherwise than
// its text suggests.
#include "check.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "fields.h"

namespace srcfmt::fmt {
namespace {

using defs::FieldKind;
using defs::RawEntry;

constexpr int kMaxEntryLen = defs::kEntrySize - 1;  // characters a lookup keeps
constexpr int kWalkMax = 1 << 16;                   // longest logical line the check reads whole

// A field of an entry as a writer means it: it ends at a ":" that does not
// directly follow a backslash (so "\:" stays in a value).
struct Field {
  std::string_view text;  // without its ending ":"
  size_t pos = 0;         // where it starts in the entry
};

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The fields after the names field; the empty rest after a final ":" is none.
std::vector<Field> split_fields(std::string_view e) {
  std::vector<Field> out;
  size_t i = e.find(':');
  if (i == std::string_view::npos) return out;
  size_t start = ++i;
  for (; i <= e.size(); ++i) {
    if (i == e.size() || (e[i] == ':' && e[i - 1] != '\\')) {
      if (i < e.size() || i > start) out.push_back({e.substr(start, i - start), start});
      start = i + 1;
    }
  }
  return out;
}

// The starts of the fields as the queries walk them: after every ":".
std::vector<size_t> walk_starts(std::string_view e) {
  std::vector<size_t> out;
  for (size_t i = e.find(':'); i != std::string_view::npos; i = e.find(':', i + 1)) {
    out.push_back(i + 1);
  }
  return out;
}

// Where a lookup sees the last field: after the last ":" that is not among
// the entry's last two characters; npos when there is none.
size_t last_field(std::string_view e) {
  if (e.size() < 3) return std::string_view::npos;
  const size_t colon = e.rfind(':', e.size() - 3);
  return colon == std::string_view::npos ? colon : colon + 1;
}

// The name a last "tc" field refers to.
std::string_view tc_name(std::string_view field) {
  if (field.size() < 3) return {};
  std::string_view name = field.substr(3);
  return name.substr(0, name.find(':'));
}

std::string quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// Lints one pattern text: walks it with the levels and bookkeeping of the
// compiler (src/regexp/compile.cpp) and says, for each trap it falls into,
// what the pattern does instead of what it reads as.
class PatternLint {
 public:
  PatternLint(std::string_view text, bool onecase) : re_(text), onecase_(onecase) {}

  std::vector<std::string> run() {
    levels_.push_back({});
    size_t i = 0;
    while (i < re_.size()) {
      const char c = re_[i];
      const size_t at = i++;
      if (c == '\\') {
        if (i == re_.size()) {
          literal('\\', at);  // stands for itself (a value cannot end in one)
        } else if (std::string_view("adep").find(re_[i]) != std::string_view::npos) {
          special(re_[i++], at);
        } else {
          literal(re_[i++], at);
        }
      } else if (c == '^' || c == '$') {
        special(c, at);
      } else if (c == '?') {
        optional();
      } else if (c == '(') {
        element(Kind::kGroup, at);
        Level inner;
        inner.open = at;
        levels_.push_back(inner);
      } else if (c == ')') {
        if (levels_.size() == 1) {
          const std::string_view rest = re_.substr(at + 1);
          say("the \")\" without \"(\" ends the pattern (" +
              (rest.empty() ? std::string("it matches no parenthesis")
                            : quoted(rest) + " is never read") +
              "); write \\) for a parenthesis");
          break;
        }
        close_level(true);
      } else if (c == '|') {
        bar(at);
      } else {
        literal(c, at);
      }
    }
    while (levels_.size() > 1) {
      say("the group opened by \"(\" at " + quoted(re_.substr(levels_.back().open)) +
          " is never closed; write \\( for a parenthesis");
      close_level(false);
    }
    close_level(false);
    return std::move(said_);
  }

 private:
  enum class Kind { kNone, kLiteral, kSpecial, kGroup, kBar };
  struct Level {
    size_t open = 0;                // position of the "(" (inner levels)
    int elements = 0;               // elements written so far
    Kind last = Kind::kNone;        // the most recent element (or "|")
    char sym = 0;                   // its symbol, for a special
    size_t last_at = 0;             // where it starts in the text
    std::string run;                // the characters of a literal most recent element
    bool run_optional = false;      // a "?" followed the run
    bool run_after_any = false;     // the literal directly follows \a (or starts the pattern)
    bool run_alt = false;           // a "|" follows the literal
    bool run_reported = false;      // a problem of the run was told
    bool alt_open = false;          // an alternation is being built
    bool alt_right = false;         // its right side has begun
    size_t alt_right_at = 0;        // where its right side starts
    bool side_pure = false;         // the right side so far is one literal run
    std::vector<std::string> alts;  // the alternatives so far: the run, or "" when not one
  };

  Level& lv() { return levels_.back(); }
  void say(std::string s) { said_.push_back(std::move(s)); }

  // Called before a new element: ends the literal run and, when the right
  // side of an alternation is complete, the alternation.
  void element(Kind k, size_t at) {
    Level& l = lv();
    const std::string run = l.last == Kind::kLiteral ? l.run : std::string();
    finish_run(l);
    if (l.alt_open && l.alt_right && k != Kind::kLiteral) {
      say("the right side of \"|\" is only " +
          quoted(re_.substr(l.alt_right_at, at - l.alt_right_at)) + "; " + quoted(re_.substr(at)) +
          " follows the whole alternation; use a group");
      end_alternation(l, run);
    } else if (l.alt_open && l.alt_right) {
      l.side_pure = false;  // a second element on the right side
    }
    if (l.alt_open && !l.alt_right) {
      l.alt_right = true;
      l.alt_right_at = at;
      l.side_pure = k == Kind::kLiteral;
    }
    l.last = k;
    l.last_at = at;
    ++l.elements;
  }

  void finish_run(Level& l) {
    if (l.last != Kind::kLiteral || l.run.empty()) return;
    const char first = l.run[0];
    if (onecase_ && l.run_after_any && !l.run_optional && !l.run_alt && first >= 'a' &&
        first <= 'z') {
      say("in a language that ignores case, a search for " + quoted(l.run) +
          " compares its first letter exactly and never finds " +
          quoted(std::string(1, static_cast<char>(first - 'a' + 'A'))) +
          "; put \\d, ^ or a group before it");
    }
    l.run.clear();
  }

  void literal(char c, size_t at) {
    Level& l = lv();
    if (onecase_ && c >= 'A' && c <= 'Z' && !upper_said_) {
      say("the upper-case " + quoted(std::string(1, c)) +
          " never matches in a language that ignores case (the source is lowered)");
      upper_said_ = true;
    }
    if (l.last == Kind::kLiteral) {
      if (l.run_optional && !l.run_reported) {
        say("characters after \"?\" join the optional run " + quoted(l.run + c) +
            "; one optional character needs a group: a(b)?");
        l.run_optional = false;  // said once
        l.run_reported = true;
      }
      l.run += c;
      return;
    }
    const bool after_any =
        (l.last == Kind::kSpecial && l.sym == 'a') || (levels_.size() == 1 && l.elements == 0);
    element(Kind::kLiteral, at);
    l.run = std::string(1, c);
    l.run_optional = false;
    l.run_reported = false;
    l.run_after_any = after_any;
    l.run_alt = false;
  }

  void special(char sym, size_t at) {
    element(Kind::kSpecial, at);
    lv().sym = sym;
  }

  void optional() {
    Level& l = lv();
    if (l.last == Kind::kNone) {
      say("a \"?\" with nothing before it is ignored");
    } else if (l.last == Kind::kBar) {
      say("a \"?\" right after \"|\" has no effect");
    } else if (l.last == Kind::kLiteral) {
      if (l.run.size() > 1 && !l.run_reported) {
        say("\"?\" makes the whole run " + quoted(l.run) +
            " optional; one optional character needs a group: a(b)?");
        l.run_reported = true;
      }
      l.run_optional = true;
    }
  }

  void bar(size_t at) {
    Level& l = lv();
    if (l.last == Kind::kBar) {
      say("a second \"|\" in a row is ignored");
      return;
    }
    if (l.last == Kind::kNone) {
      say("a \"|\" with nothing before it: its right side is always taken");
    } else if (l.last == Kind::kSpecial && (l.sym == 'a' || l.sym == 'p')) {
      say(std::string("\\") + l.sym + " cannot be the left side of \"|\": it takes the rest, " +
          "so the right side is always taken");
    } else if (l.last == Kind::kSpecial && l.sym == 'e') {
      say("a \"|\" after \\e is decided by the element before the \\e");
    } else if (!l.alt_open && l.elements > 1) {
      const size_t from = levels_.size() == 1 ? 0 : l.open + 1;
      say("the left side of \"|\" is only " + quoted(re_.substr(l.last_at, at - l.last_at)) +
          ", not " + quoted(re_.substr(from, at - from)) + "; use a group");
    }
    const bool pure = l.last == Kind::kLiteral && (!l.alt_open || l.side_pure);
    l.alts.push_back(pure ? l.run : std::string());
    if (l.last == Kind::kLiteral) l.run_alt = true;
    finish_run(l);
    l.alt_open = true;
    l.alt_right = false;
    l.last = Kind::kBar;
  }

  // The alternation has ended; `run` is its last literal run ("" when none).
  // Alternatives are tried in order and never again, so one that begins
  // with an earlier one is never reached.
  void end_alternation(Level& l, const std::string& run) {
    l.alts.push_back(l.alt_right && l.side_pure ? run : std::string());
    for (size_t j = 1; j < l.alts.size(); ++j) {
      for (size_t i = 0; i < j; ++i) {
        const std::string& a = l.alts[i];
        if (!a.empty() && l.alts[j].size() > a.size() && l.alts[j].compare(0, a.size(), a) == 0) {
          say("the alternative " + quoted(l.alts[j]) + " is never reached: " + quoted(a) +
              " before it matches first; put the longer one first");
          break;
        }
      }
    }
    l.alts.clear();
    l.alt_open = false;
  }

  void close_level(bool closed) {
    Level& l = lv();
    if (l.alt_open) end_alternation(l, l.last == Kind::kLiteral ? l.run : std::string());
    finish_run(l);
    if (l.last == Kind::kSpecial && l.sym == 'a') {
      say(closed ? "\\a right before \")\" never matches; write \\a?"
                 : "\\a at the end of a pattern never matches; write \\a?");
    }
    if (closed && l.elements == 0) say("an empty group \"()\" matches at once");
    levels_.pop_back();
  }

  std::string_view re_;
  bool onecase_;
  bool upper_said_ = false;
  std::vector<Level> levels_;
  std::vector<std::string> said_;
};

// Checks a whole database.
class Checker {
 public:
  Checker(const defs::Source& src, std::vector<Problem>& out) : src_(src), out_(out) {}

  bool run() {
    if (!defs::read_entries(src_, entries_, kWalkMax)) return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!named(entries_[i])) continue;
      for (const std::string& n : defs::entry_names(entries_[i].text)) first_.emplace(n, i);
    }
    reader_.hopcount = 0;
    if (src_.in_memory) reader_.read_text(src_.text);
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!named(entries_[i])) continue;
      const size_t before = out_.size();
      check_entry(i);
      // An entry's problems in the order of its lines.
      std::stable_sort(out_.begin() + static_cast<std::ptrdiff_t>(before), out_.end(),
                       [](const Problem& a, const Problem& b) { return a.line < b.line; });
    }
    return true;
  }

 private:
  static bool named(const RawEntry& e) { return !e.text.empty() && e.text[0] != '#'; }

  void add(const RawEntry& e, size_t pos, std::string field, std::string what) {
    Problem p;
    p.line = pos < e.lines.size() ? e.lines[pos] : e.line;
    p.entry = defs::entry_names(e.text).front();
    p.field = std::move(field);
    p.what = std::move(what);
    out_.push_back(std::move(p));
  }

  // The entry with its "tc" reference merged, uncut; empty when a reference
  // cannot be followed.
  std::string merged(size_t i, int depth) {
    const std::string& e = entries_[i].text;
    const size_t last = last_field(e);
    if (last == std::string::npos || e.compare(last, 2, "tc") != 0) return e;
    auto it = first_.find(std::string(tc_name(std::string_view(e).substr(last))));
    if (it == first_.end() || depth > defs::kMaxRefs) return {};
    const std::string tail = merged(it->second, depth + 1);
    if (tail.empty()) return {};
    const size_t names_end = tail.find(':');
    return e.substr(0, last) + (names_end == std::string::npos ? "" : tail.substr(names_end + 1));
  }

  static std::string field_name_at(std::string_view e, size_t pos) {
    size_t start = e.rfind(':', pos == 0 ? 0 : pos - 1);
    start = start == std::string_view::npos ? 0 : start + 1;
    return std::string(e.substr(start, 2));
  }

  void check_entry(size_t idx) {
    const RawEntry& e = entries_[idx];
    const std::string_view text = e.text;
    const std::string first = defs::entry_names(text).front();
    if (e.unended) {
      add(e, 0, "-", "the last line has no line feed: the entry is never found");
      return;
    }
    if (e.cut || text.size() > static_cast<size_t>(kMaxEntryLen)) {
      add(e, kMaxEntryLen, field_name_at(text, kMaxEntryLen),
          "the entry has " + std::to_string(text.size()) + " characters; a lookup keeps " +
              std::to_string(kMaxEntryLen) + " and reads the other " +
              std::to_string(text.size() - kMaxEntryLen) + " as an entry of their own");
    }
    const size_t last = last_field(text);
    if (last == std::string_view::npos) {
      add(e, 0, "-",
          "no \":\" before the last two characters: the entry is never found "
          "(\"Bad srcfmt entry\")");
      return;
    }
    check_names(idx);
    const bool has_tc = text.compare(last, 2, "tc") == 0;
    if (has_tc) check_reference(idx, last);

    // Merging and the queries: only for the entry its first name finds.
    if (first_.at(first) != idx) return;
    std::string whole = merged(idx, 0);
    if (has_tc && whole.size() > static_cast<size_t>(kMaxEntryLen)) {
      add(e, last, "tc",
          "after merging " + std::string(text.substr(last, text.find(':', last) - last)) +
              " the entry has " + std::to_string(whole.size()) + " characters; the last " +
              std::to_string(whole.size() - kMaxEntryLen) + " are cut, from field " +
              quoted(field_name_at(whole, kMaxEntryLen)) + " on");
    }
    char buf[defs::kEntrySize];
    reader_.hopcount = 0;
    const bool found = reader_.tgetent(buf, first.c_str(), src_.path.c_str()) == 1;
    const bool onecase = found && reader_.tgetflag("oc");
    check_fields(idx, last, has_tc, found, onecase);
  }

  void check_names(size_t idx) {
    const RawEntry& e = entries_[idx];
    std::set<std::string> seen;
    for (const std::string& n : defs::entry_names(e.text)) {
      if (n.empty()) {
        add(e, 0, "names",
            "an empty name (a names field that starts or ends with \"|\", "
            "or holds \"||\")");
        continue;
      }
      const size_t owner = first_.at(n);
      if (owner != idx && seen.insert(n).second) {
        add(e, 0, "names",
            "the name " + quoted(n) + " is also in the entry at line " +
                std::to_string(entries_[owner].line) + ", which a lookup finds first");
      }
    }
  }

  void check_reference(size_t idx, size_t last) {
    const RawEntry& e = entries_[idx];
    std::string_view field = std::string_view(e.text).substr(last);
    field = field.substr(0, field.find(':'));
    if (field.size() < 3 || field[2] != '=') {
      add(e, last, "tc",
          quoted(field) + " refers to " + quoted(tc_name(field)) +
              " (the third character is skipped); write tc=name");
    }
    std::string chain = defs::entry_names(e.text).front();
    size_t at = idx;
    for (int hops = 0; hops <= defs::kMaxRefs; ++hops) {
      const std::string& t = entries_[at].text;
      const size_t lf = last_field(t);
      if (lf == std::string::npos || t.compare(lf, 2, "tc") != 0) return;
      const std::string name(tc_name(std::string_view(t).substr(lf)));
      auto it = first_.find(name);
      if (it == first_.end()) {
        if (at == idx) add(e, last, "tc", "tc=" + name + " names no entry");
        return;
      }
      chain += " -> " + name;
      at = it->second;
      if (at == idx) {
        add(e, last, "tc", "the references loop (" + chain + "): the entry is never found");
        return;
      }
    }
  }

  void check_fields(size_t idx, size_t last, bool has_tc, bool found, bool onecase) {
    const RawEntry& e = entries_[idx];
    const std::string_view text = e.text;
    const std::vector<Field> fields = split_fields(text);
    const std::vector<size_t> walk = walk_starts(text);
    std::map<std::string, size_t> first_of;  // field name -> position of its first field
    for (const Field& f : fields) {
      const std::string_view t = f.text;
      if (has_tc && f.pos == last) break;  // the reference, checked on its own
      // Fields the queries read inside this field's text (after a "\:").
      for (size_t w : walk) {
        if (w <= f.pos || w >= f.pos + t.size()) continue;
        const defs::FieldInfo* inner = defs::find_field(text.substr(w, 2));
        if (inner != nullptr && text.size() - w >= 2) {
          add(e, w, inner->id,
              "the value of " + quoted(t.substr(0, 2)) +
                  " holds \"\\:" + std::string(text.substr(w, 2)) + "\", which a query for " +
                  inner->id + " reads as a field of its own");
        }
      }
      if (t.empty()) continue;  // hides the next field: found below by the queries
      size_t blanks = 0;
      while (blanks < t.size() && is_blank(t[blanks])) ++blanks;
      if (blanks == t.size()) continue;  // blanks alone: a field that matches nothing
      if (blanks > 0) {
        add(e, f.pos, std::string(t.substr(blanks, 2)),
            "blanks before the field name: no query ever finds it");
        continue;
      }
      const defs::FieldInfo* info = defs::find_field(t);
      if (info == nullptr) {
        add(e, f.pos, std::string(t.substr(0, 2)),
            "unknown field name " + quoted(t.substr(0, 2)) + " (a typo?)");
        continue;
      }
      const std::string id = info->id;
      const char form = t.size() > 2 ? t[2] : '\0';
      if (info->kind == FieldKind::kReference) {
        add(e, f.pos, id, "a \"tc\" field counts only as the last field; here it does nothing");
        continue;
      }
      if (first_of.count(id) != 0) {
        add(e, f.pos, id,
            "a second " + id + " field: the one at line " + std::to_string(e.lines[first_of[id]]) +
                " decides");
        continue;
      }
      first_of[id] = f.pos;
      const bool flag = info->kind == FieldKind::kFlag;
      if (flag && form != '\0' && form != '@') {
        add(e, f.pos, id, id + " is a flag: written " + quoted(t) + " it is never set");
        continue;
      }
      if (!flag && form != '=' && form != '@') {
        add(e, f.pos, id,
            id + " needs a value: " + id + "=...; written " + quoted(t) + " it is never read");
        continue;
      }
      if (found && f.pos < static_cast<size_t>(kMaxEntryLen)) check_query(e, f, walk, *info);
      if (form != '=') continue;
      const std::string_view value = t.substr(3);
      if (info->kind == FieldKind::kPattern) {
        for (std::string& s : PatternLint(value, onecase).run()) add(e, f.pos, id, s);
      } else if (info->kind == FieldKind::kKeywords) {
        check_keywords(e, f, value, onecase);
      }
    }
  }

  // Compares what the queries answer with what the field says.
  void check_query(const RawEntry& e, const Field& f, const std::vector<size_t>& walk,
                   const defs::FieldInfo& info) {
    const std::string_view t = f.text;
    bool same;
    if (info.kind == FieldKind::kFlag) {
      same = reader_.tgetflag(info.id) == (t.size() == 2);
    } else {
      char value[defs::kEntrySize];
      char* area = value;
      const char* got = reader_.tgetstr(info.id, &area, value + sizeof value);
      same = t[2] == '@' ? got == nullptr : got != nullptr && t.substr(3) == got;
    }
    if (same) return;
    // The field the queries walk just before this one.
    size_t before = std::string_view::npos;
    for (size_t i = 0; i < walk.size() && walk[i] < f.pos; ++i) before = walk[i];
    const std::string_view text = e.text;
    if (before == std::string_view::npos) return;
    const std::string_view prev = text.substr(before, f.pos - 1 - before);
    if (prev.empty()) {
      add(e, f.pos, info.id,
          std::string("hidden from every query by the empty field before it") +
              (before >= 2 && text[before - 2] == '\\' ? " (the value before it ends in \"\\:\")"
                                                       : " (\"::\")"));
    } else if (prev.size() == 1) {
      add(e, f.pos, info.id,
          "hidden from the queries for " + std::string(info.id) + " by the one-character field " +
              quoted(prev) + " before it");
    }
  }

  void check_keywords(const RawEntry& e, const Field& f, std::string_view value, bool onecase) {
    std::set<std::string_view> seen;
    size_t i = 0;
    while (i < value.size()) {
      while (i < value.size() && is_blank(value[i])) ++i;
      size_t j = i;
      while (j < value.size() && !is_blank(value[j])) ++j;
      if (j == i) break;
      const std::string_view kw = value.substr(i, j - i);
      if (!seen.insert(kw).second) {
        add(e, f.pos + 3 + i, "kw", "the keyword " + quoted(kw) + " is listed twice");
      }
      if (onecase) {
        for (char c : kw) {
          if (c >= 'A' && c <= 'Z') {
            add(e, f.pos + 3 + i, "kw",
                "the keyword " + quoted(kw) +
                    " has upper-case letters: in a language that "
                    "ignores case it is never marked");
            break;
          }
        }
      }
      i = j;
    }
  }

  const defs::Source& src_;
  std::vector<Problem>& out_;
  std::vector<RawEntry> entries_;
  std::map<std::string, size_t> first_;  // name -> the entry a lookup finds
  defs::Reader reader_{nullptr};
};

}  // namespace

bool check_database(const defs::Source& src, std::vector<Problem>& out) {
  out.clear();
  return Checker(src, out).run();
}

std::string format_problem(const std::string& path, const Problem& p) {
  return path + ":" + std::to_string(p.line) + ": entry " + quoted(p.entry) + ", field " + p.field +
         ": " + p.what;
}

}  // namespace srcfmt::fmt
