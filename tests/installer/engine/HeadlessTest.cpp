/*
 * Names the suite's request log after this test process's id, so separate test processes use
 * separate logs, and counts the logged lines that request the package path.
 */
#include "tests/installer/engine/HeadlessTest.h"

#include <unistd.h>

#include <sstream>
#include <string>

#include "tests/platform/foundation/SystemTesting.h"

std::filesystem::path HeadlessTest::requestLog() {
    return std::filesystem::temp_directory_path() / ("zr-headless-" + std::to_string(::getpid()) + ".log");
}

int HeadlessTest::packageRequests() {
    std::istringstream log(testing_system::readText(requestLog()));
    int count = 0;
    for (std::string line; std::getline(log, line);) {
        if (line.find("\"/package/velmopixo.zip\"") != std::string::npos) ++count;
    }
    return count;
}
