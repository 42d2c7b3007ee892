// pattern_listing.h - test and debugging views of a compiled pattern
// (regexp.h): the classic compact byte form and a readable listing.
#pragma once

#include <string>
#include <vector>

#include "regexp.h"

namespace srcfmt::re {

// The compact byte form: every slot as one byte, counts and offsets as
// signed bytes.  Returns false (and leaves `out` empty) when a count or
// offset does not fit in a signed byte.
bool compact_bytes(const Pattern& p, std::vector<unsigned char>& out);

// A readable listing of the compiled nodes, one node a line.
std::string dump(const Pattern& p);

}  // namespace srcfmt::re
