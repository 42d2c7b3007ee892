// compile.cpp - placeholder until the pattern compiler lands.
#include "regexp.h"
namespace srcfmt::re {
bool Pattern::bytes(std::vector<unsigned char>& out) const { out.clear(); return false; }
std::optional<Pattern> convexp(const char*) { return std::nullopt; }
std::string dump(const Pattern&) { return {}; }
}  // namespace srcfmt::re
