#pragma once

// Class names are registered for the whole process: a class made at run time gets a name of its own
// on every run of a test, so that the test can be repeated in one process.

#include <string>

inline std::string uniqueClassName(const std::string& stem) {
    static int made = 0;
    return stem + "_" + std::to_string(++made);
}
