// reference.h - test aid: a slow, independent pattern matcher used to check
// expmatch (reference_test.cpp).
//
// It shares nothing with src/regexp.  The pattern TEXT is parsed into a tree:
// a level is a list of items; an alternative item holds its right side as a
// child list, so "a|b|c" is [a, |{b}, |{c}] and "x|y\d" is [x, |{y}, \d].
// Matching walks the tree with a cursor (a stack of list positions), so
// "the rest of the pattern" seen by "\a" and "\p" is simply a copy of the
// cursor.  No offsets, no chains, no byte layout.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace srcfmt::re::reference {

// One element of the pattern tree.
struct Item {
  char type = 'L';         // 'L' literal run, 'S' special, 'G' group, 'A' alternative
  std::string text;        // the characters of a literal run
  char sym = 0;            // the letter of a special: a d e p ^ $
  bool opt = false;        // a "?" followed the item
  bool hasalt = false;     // a "|" followed the item
  std::vector<Item> body;  // a group's contents, or an alternative's right side
};

// Parses pattern text into the tree, one level per call.
class Parser {
 public:
  explicit Parser(const char* text) : p_(text) {}

  std::vector<Item> level(bool outermost) {
    std::vector<Item> out;
    bool alt_open = false;                       // the last item of `out` is an open alternative
    enum { kNone, kLast, kAlt } recent = kNone;  // what "?" and "|" act on
    auto target = [&]() -> std::vector<Item>& { return alt_open ? out.back().body : out; };
    // A special or group ends the right side, unless it is the right side's first item.
    auto add_element = [&](Item it) {
      if (alt_open && recent != kAlt) alt_open = false;
      target().push_back(std::move(it));
      recent = kLast;
    };
    auto add_char = [&](char c) {
      if (recent == kLast && target().back().type == 'L') {
        target().back().text += c;
      } else {
        Item it;
        it.text = std::string(1, c);
        target().push_back(std::move(it));
        recent = kLast;
      }
    };
    while (*p_ != '\0') {
      const char c = *p_++;
      if (c == '\\') {
        const char n = *p_;
        if (n == 'a' || n == 'd' || n == 'e' || n == 'p') {
          Item it;
          it.type = 'S';
          it.sym = n;
          ++p_;
          add_element(std::move(it));
        } else if (n == '\0') {
          add_char('\\');
        } else {
          ++p_;
          add_char(n);
        }
      } else if (c == '^' || c == '$') {
        Item it;
        it.type = 'S';
        it.sym = c;
        add_element(std::move(it));
      } else if (c == '?') {
        if (recent == kLast) target().back().opt = true;
        if (recent == kAlt) out.back().opt = true;
      } else if (c == '(') {
        Item it;
        it.type = 'G';
        const bool ends_alt = alt_open && recent != kAlt;
        it.body = level(false);
        if (ends_alt) alt_open = false;
        target().push_back(std::move(it));
        recent = kLast;
      } else if (c == ')') {
        if (outermost) p_ += std::char_traits<char>::length(p_);  // the rest is ignored
        return out;
      } else if (c == '|') {
        if (recent == kAlt) continue;  // "||" is "|"
        if (recent == kLast) target().back().hasalt = true;
        alt_open = false;
        Item it;
        it.type = 'A';
        out.push_back(std::move(it));
        alt_open = true;
        recent = kAlt;
      } else {
        add_char(c);
      }
    }
    return out;
  }

 private:
  const char* p_;  // read position
};

// A whole pattern: the leading optional any-text, then the parsed text.
inline std::vector<Item> parse(const char* text) {
  std::vector<Item> all(1);
  all[0].type = 'S';
  all[0].sym = 'a';
  all[0].opt = true;
  Parser ps(text);
  std::vector<Item> rest = ps.level(true);
  for (Item& it : rest) all.push_back(std::move(it));
  return all;
}

// A position in the tree: the list being walked and the next index in it.
struct Frame {
  const std::vector<Item>* items;  // the list
  size_t at;                       // index of the next item
};
using Cursor = std::vector<Frame>;

// The matcher over the tree, with the same observable state as expmatch.
struct Matcher {
  const char* start;  // the line's first position
  bool escaped;       // escape flag, in and out
  bool onecase;       // fold A-Z of the line before comparing literals
  const char** slot;  // start slot, or null
  std::string* name;  // captured name, or null
  const bool* ident;  // the identifier characters of "\p" (256 flags), or null for ASCII

  const char* none() {
    if (slot != nullptr) *slot = nullptr;
    return nullptr;
  }

  static const Item* next_item(Cursor c) {
    while (!c.empty() && c.back().at == c.back().items->size()) c.pop_back();
    return c.empty() ? nullptr : &(*c.back().items)[c.back().at];
  }

  bool same_text(const char* s, const std::string& t) const {
    for (size_t k = 0; k < t.size(); ++k) {
      char c = s[k];
      if (c == '\0') return false;
      if (onecase && c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
      if (c != t[k]) return false;
    }
    return true;
  }

  const char* run(const char* s, Cursor c) {
    if (slot != nullptr) *slot = nullptr;
    bool matched = false;
    for (;;) {
      while (!c.empty() && c.back().at == c.back().items->size()) c.pop_back();
      if (c.empty()) return s;
      const Item& it = (*c.back().items)[c.back().at++];
      bool ok = false;
      if (it.type == 'A') {
        if (!matched) c.push_back({&it.body, 0});
        continue;
      }
      if (it.type == 'G') {
        const char* r = run(s, Cursor{{&it.body, 0}});
        ok = r != nullptr;
        if (ok) s = r;
      } else if (it.type == 'L') {
        ok = same_text(s, it.text);
        if (ok) s += it.text.size();
      } else if (it.sym == '$') {
        ok = *s == '\n' || *s == '\0';
        if (*s == '\n') ++s;
      } else if (it.sym == '^') {
        ok = s == start;
      } else if (it.sym == 'd') {
        const char* t = s;
        while (*t == ' ' || *t == '\t') ++t;
        ok = t != s || s == start || *t == '\n' || *t == '\0';
        s = t;
      } else if (it.sym == 'e') {
        if (escaped) return none();
        continue;
      } else if (it.sym == 'a') {
        return any(s, c, it.opt);
      } else {
        return proc(s, c, it.opt);
      }
      if (ok) {
        matched = true;
      } else if (it.hasalt) {
        matched = false;
      } else if (it.opt) {
        matched = true;
      } else {
        return none();
      }
    }
  }

  const char* any(const char* s, const Cursor& rest, bool opt) {
    const Item* nx = next_item(rest);
    const bool skip = nx != nullptr && nx->type == 'L' && !nx->opt && !nx->hasalt;
    for (const char* s1 = s;; ++s1) {
      while (skip && *s1 != nx->text[0]) {
        if (*s1 == '\0') return none();
        ++s1;
      }
      const char* r = run(s1, rest);
      if (r != nullptr && (s1 != s || opt)) {
        if (slot != nullptr) *slot = s1;
        return r;
      }
      if (r != nullptr) return none();
      escaped = *s1 == '\\' ? !escaped : false;
      if (*s1 == '\0') return none();
    }
  }

  const char* proc(const char* s, const Cursor& rest, bool opt) {
    for (const char* s1 = s;; ++s1) {
      const char* r = run(s1, rest);
      if (r != nullptr && s1 != s) {
        if (name != nullptr) *name = std::string(s, s1);
        return r;
      }
      if (r != nullptr) return opt ? r : none();
      const char c = *s1;
      const bool id = ident != nullptr ? ident[static_cast<unsigned char>(c)]
                                       : (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                             (c >= '0' && c <= '9') || c == '_';
      if (!id) return none();
      escaped = false;
    }
  }
};

// Matches pattern text `re` from `s` in the line starting at `line`.
inline const char* match(const char* re, const char* line, const char* s, bool& escaped,
                         bool onecase, const char** slot, std::string* name,
                         const bool* ident = nullptr) {
  if (slot != nullptr) *slot = nullptr;
  if (re == nullptr || *re == '\0') return nullptr;
  const std::vector<Item> tree = parse(re);
  Matcher m{line, escaped, onecase, slot, name, ident};
  const char* r = m.run(s, Cursor{{&tree, 0}});
  escaped = m.escaped;
  return r;
}

}  // namespace srcfmt::re::reference
