#pragma once

// A look at how deep <array> and <dict> elements nest in an XML property list, before the
// property list library reads it: the library frees and writes its tree recursively, so a list
// nested deeper than kPropertyListMaximumDepth must be refused before it is read.
//
// The look is a plain scan of the text, not a parse, and it never counts fewer levels than the
// library would build: comments are skipped as the library skips them, and anything else that
// looks like an opening <array> or <dict> tag counts, wherever it stands (a tag holding quotes
// counts as opened even when it ends in "/>"). Only malformed lists can count more than they hold.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Why the list must not be given to the library, or nullopt when it nests deep enough only.
std::optional<std::string> xmlPropertyListNestingProblem(const std::uint8_t* bytes, std::size_t length);
