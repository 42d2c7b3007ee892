// match.cpp - placeholder until the pattern matcher lands.
#include <cstring>
#include "regexp.h"
namespace srcfmt::re {
int exact_strncmp(const char* s1, const char* s2, int n) { return n <= 0 ? 0 : std::strncmp(s1, s2, static_cast<size_t>(n)) != 0; }
int lc_strncmp(const char*, const char*, int) { return 1; }
const char* expmatch(MatchContext&, const char*, const Pattern*, const char** strtptr, char*) { if (strtptr) *strtptr = nullptr; return nullptr; }
}  // namespace srcfmt::re
