#pragma once

// A name from outside (an archive entry's, a path) as it may be printed in one line of a message:
// control characters, backslashes, quotes and bytes that are not UTF-8 are escaped (\n, \t, \\,
// \", \xNN, \u0085), so a crafted name can neither break a line nor forge one. Long names are cut
// to their first `limit` bytes, with "…" after.

#include <cstddef>
#include <string>
#include <string_view>

std::string printableName(std::string_view name, std::size_t limit = 256);

// Whether the name holds a control character: C0 (below 0x20), DEL, or C1 (U+0080 to U+009F,
// which some terminals obey too).
bool hasControlCharacter(std::string_view name);
