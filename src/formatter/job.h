// job.h - what the formatting of one line works on: the scanner state
// carried from line to line, and the job that ties the writer, the settings,
// the language and that state together for the emitter and the scanner.
//
// Lines are NUL-terminated byte strings held in a line buffer; positions are
// pointers into it and "the end of the text" is the terminating NUL.
#pragma once

#include <cstdint>
#include <optional>

#include "regexp.h"
#include "settings.h"
#include "setup.h"
#include "writer.h"

namespace srcfmt::fmt {

// Scanner state carried from line to line within one input.
struct ScanState {
  bool incomm = false;                          // a comment is open
  int16_t comtype = 0;                          // 0: opened by "cb", 1: by "ab"
  bool instr = false;                           // a string is open
  bool inchr = false;                           // a character literal is open
  int16_t xkind = -1;                           // the open comment or string is l_extra[xkind]
  std::optional<re::Pattern> xend;              // its end, built with the name its start captured
  char xname[kNameMax] = {};                    // the name captured by the winning start
  int16_t blklevel = 0;                         // block nesting level, may go below 0
  char pstack[kProcDepth][kProcName + 1] = {};  // open procedures, innermost on top
  int16_t plstack[kProcDepth] = {};             // block level at each procedure's start
  int16_t psptr = -1;                           // top of the procedure stack, -1 when empty
  bool prccont = false;                         // a block end closed a procedure inside another
  char pname[kNameMax] = {};                    // name captured by the last isproc
};

// Everything the formatting of one line reads and writes.
struct Job {
  Writer& out;              // standard output
  const Settings& set;      // run settings
  const LanguageDef& lang;  // current language
  ScanState& st;            // scanner state of the current input
  re::MatchContext mc{};    // _start, _escaped and the comparison
};

}  // namespace srcfmt::fmt
