#pragma once

// Where the project's sources and build tree are, for tests that run the project's tools: from
// ZR_SOURCE_DIR / ZR_BUILD_DIR (CTest sets them), else the folders this test program was built from.

#include <cstdlib>
#include <string>

namespace zrtest {

inline std::string sourceDir() {
    const char* dir = std::getenv("ZR_SOURCE_DIR");
    return dir && *dir ? dir : ZR_TEST_SOURCE_DIR;
}

inline std::string buildDir() {
    const char* dir = std::getenv("ZR_BUILD_DIR");
    return dir && *dir ? dir : ZR_TEST_BUILD_DIR;
}

}  // namespace zrtest
