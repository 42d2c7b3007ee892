// srcfmtdefs.cpp - placeholder until the database reader lands.
#include <cstdio>
#include "srcfmtdefs.h"
namespace srcfmt::defs {
// Gives the reader fixed answers whatever the arguments: lookups and name matches fail, flags and
// strings are absent and numbers are -1. Only the message writer does real work.
void report_to_stderr(const char* msg) { std::fputs(msg, stderr); }
int Reader::tgetent(char*, const char*, const char*) { return 0; }
bool Reader::tnamatch(const char*) const { return false; }
int Reader::tnchktc() { return 0; }
bool Reader::tgetflag(const char*) const { return false; }
char* Reader::tgetstr(const char*, char**, const char*) const { return nullptr; }
int16_t Reader::tgetnum(const char*) const { return -1; }
}  // namespace srcfmt::defs
