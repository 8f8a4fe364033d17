#pragma once

// A look at the dictionary keys of a binary property list before the property list library reads
// it. The library hands keys out as C strings and stops the process when a key holds a NUL byte
// (it checks the key's length against strlen), so such a list must be refused before it is read.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Why the list must not be given to the library, or nullopt when its keys are plain C strings.
// Anything else malformed is left to the library to refuse. The work is bounded by the list's
// size: a list whose objects overlap so much that checking would take longer is refused too.
std::optional<std::string> binaryPropertyListKeyProblem(const std::uint8_t* bytes, std::size_t length);
