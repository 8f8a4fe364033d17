#pragma once

// How deep arrays and dictionaries may nest in a property list. Reading (XML, binary and the
// old-style text), converting, comparing, writing and destroying a value all descend it
// recursively, here and in the property list library, so an unbounded depth would let a file of
// nested brackets exhaust the stack: a settings file, a package's information list or another
// program's bundle could then stop the process. The readers refuse a deeper list and the writer
// a deeper value, with the usual error of their kind.
//
// An array or dictionary at the top is at depth 1, one inside it at depth 2. Real lists nest a
// handful of levels. At the limit, reading a list, writing it, comparing and destroying the value
// take at most 384 KiB of stack in an optimised build (old-style dictionaries, the costliest; XML
// and binary lists half of that) and 1.5 MiB in the sanitizer build, far below the 8 MiB that the
// main thread and the dispatch threads get by default. The foundation tests read lists of this
// depth on a thread of 512 KiB (2 MiB when sanitized).

#include <string>

inline constexpr int kPropertyListMaximumDepth = 512;

// The reason the readers and the writer give for a list or value nested deeper.
inline std::string propertyListTooDeepReason() {
    return "arrays and dictionaries nest deeper than " + std::to_string(kPropertyListMaximumDepth) +
           " levels, the most a property list may have";
}
