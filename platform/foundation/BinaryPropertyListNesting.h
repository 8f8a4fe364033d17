#pragma once

// A look at how deep the arrays, sets and dictionaries of a binary property list nest, before the
// property list library reads it: the library reads, and frees, the tree of objects recursively,
// so a list nested deeper than kPropertyListMaximumDepth must be refused before it gets there.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What is wrong with the list when it must not be given to the library: it nests too deep, or a
// container holds itself, directly or further down (the library refuses that too; refusing it
// here keeps the count of levels exact); nullopt otherwise.
// Objects that cannot be read are left to the library to refuse. Each object is looked at once,
// however many containers refer to it, so the work is bounded by the list's size.
std::optional<std::string> binaryPropertyListNestingProblem(const std::uint8_t* bytes, std::size_t length);
