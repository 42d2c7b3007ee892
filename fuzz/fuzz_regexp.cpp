// fuzz_regexp.cpp - libFuzzer target for the pattern compiler and matcher.
//
// Input: a flags byte, two bytes of start position, the pattern text up to
// the first NUL, then the line text (up to the next NUL).  The pattern is cut
// to what a database entry can hold (kPatternMax) and the line to a line
// piece of the formatter (kLineMax), both copied to heap buffers of exactly
// their size plus the terminator, so any read past the text is caught.
// Flags: bit 0 case-ignoring language, bit 1 escape flag set on entry, bit 2
// pass a start slot, bit 3 pass a name buffer (the line's length plus one
// byte, as the contract asks).
//
// Properties checked besides "no crash, no leak, no sanitizer report": an
// empty pattern compiles to nothing; a compiled pattern is a well-formed node
// list (known kinds and symbols, positive counts, every offset forward and
// inside the list, a single 0 slot at the end); the match end lies between
// the start position and the end of the text; the start slot is set exactly
// when a match is found and lies between the start position and the match
// end; a captured name is terminated inside its buffer.
// Seeds: fuzz/make_seeds.sh; runs: fuzz/run.sh.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "pattern_listing.h"
#include "regexp.h"
#include "text_limits.h"

namespace {

using srcfmt::fuzz::require;
namespace re = srcfmt::re;

constexpr size_t kPatternMax = 1023;  // the longest value a database entry holds
constexpr size_t kHeader = 3;         // flags byte and two bytes of start position

// Flags of the first input byte.
constexpr unsigned kOneCase = 0x01;    // case-ignoring comparison
constexpr unsigned kEscaped = 0x02;    // escape flag set on entry
constexpr unsigned kStartSlot = 0x04;  // pass a start slot
constexpr unsigned kNameBuf = 0x08;    // pass a name buffer

// Walks the node list once, checking each node's shape and that every group
// and alternative offset leads forward to a node boundary inside the list.
void check_nodes(const re::Pattern& p) {
  const std::vector<int32_t>& c = p.code;
  const size_t n = c.size();
  require(n >= 3 && c[0] == static_cast<int32_t>(re::SPECIAL | re::OPTIONAL) && c[1] == 'a',
          "pattern does not start with an optional any-text");
  require(c[n - 1] == 0, "pattern does not end with a 0 slot");
  std::vector<bool> boundary(n, false);
  std::vector<size_t> targets;
  size_t i = 0;
  while (c[i] != 0) {
    boundary[i] = true;
    const int32_t kind = c[i];
    const int32_t what = kind & (re::LITERAL | re::SPECIAL | re::OPERATOR);
    require(what == re::LITERAL || what == re::SPECIAL || what == re::OPERATOR,
            "node kind with not exactly one of literal, special, operator");
    require((kind & ~0x1F) == 0, "unknown bits in a node kind");
    require(i + 1 < n, "node runs past the end");
    if (what == re::LITERAL) {
      require(c[i + 1] >= 1 && i + re::kLiteralHeadSlots + c[i + 1] < n, "bad literal count");
      for (int32_t k = 0; k < c[i + 1]; ++k) {
        const int32_t ch = c[i + re::kLiteralHeadSlots + k];
        require(ch >= 1 && ch <= 255, "literal character out of range");
      }
      i += static_cast<size_t>(re::kLiteralHeadSlots + c[i + 1]);
    } else if (what == re::SPECIAL) {
      require(std::strchr("adep^$)", c[i + 1]) != nullptr && c[i + 1] != 0, "unknown special");
      i += re::kSpecialSlots;
    } else {
      require(c[i + 1] == '(' || c[i + 1] == '|', "unknown operator");
      require(i + 2 < n && c[i + 2] >= re::kOperatorSlots && i + c[i + 2] < n,
              "operator offset not forward inside the pattern");
      targets.push_back(i + static_cast<size_t>(c[i + 2]));
      i += re::kOperatorSlots;
    }
    require(i < n, "node list runs past the end");
  }
  require(i == n - 1, "a 0 slot before the end");
  boundary[i] = true;
  for (size_t t : targets) require(boundary[t], "offset does not lead to a node");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  const unsigned flags = data[0];
  const size_t start = (static_cast<size_t>(data[1]) << 8) | data[2];
  std::string_view rest = srcfmt::fuzz::as_text(data + kHeader, size - kHeader);
  const size_t nul = rest.find('\0');
  const std::string pattern(rest.substr(0, std::min(nul, kPatternMax)));
  std::string_view line_text;
  if (nul != std::string_view::npos) {
    line_text = rest.substr(nul + 1);
    line_text = line_text.substr(0, std::min(line_text.find('\0'), size_t{srcfmt::kLineMax}));
  }

  const std::optional<re::Pattern> p = re::convexp(pattern.c_str());
  require(pattern.empty() == !p.has_value(), "empty pattern compiled, or text gave none");
  if (p) {
    check_nodes(*p);
    require(!re::dump(*p).empty(), "empty listing");
    std::vector<unsigned char> compact;
    if (re::compact_bytes(*p, compact))
      require(compact.size() == p->code.size(), "compact form of other size");
  }

  const size_t len = line_text.size();
  auto line = std::make_unique<char[]>(len + 1);
  if (len > 0) std::memcpy(line.get(), line_text.data(), len);
  line[len] = '\0';
  const char* s = line.get() + start % (len + 1);

  re::MatchContext ctx;
  ctx.start = line.get();
  ctx.escaped = (flags & kEscaped) != 0;
  ctx.mode = (flags & kOneCase) != 0 ? re::CaseMode::fold : re::CaseMode::exact;
  std::unique_ptr<char[]> name;
  if (flags & kNameBuf) {
    name = std::make_unique<char[]>(len + 1);
    name[0] = '\0';
  }
  const char* begin = s;  // overwritten by expmatch when a slot is passed
  const char* end =
      re::expmatch(ctx, s, p ? &*p : nullptr, (flags & kStartSlot) ? &begin : nullptr, name.get());
  require(end == nullptr || (end >= s && end <= line.get() + len), "match end outside the text");
  if (flags & kStartSlot) {
    require((begin == nullptr) == (end == nullptr), "start slot disagrees with the result");
    if (begin != nullptr) require(begin >= s && begin <= end, "match start outside the match");
  }
  if (name) require(std::memchr(name.get(), '\0', len + 1) != nullptr, "name not terminated");
  return 0;
}
