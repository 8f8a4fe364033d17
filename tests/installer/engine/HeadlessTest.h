#pragma once

// The fixture of the tests that run the whole installer: the local package server serving the
// demo package (shared by every suite that wants it, logging each request) and a sandbox per test,
// whose started products are ended afterwards.

#include <filesystem>

#include "tests/installer/engine/HeadlessSandbox.h"
#include "tests/support/PackageServerFixture.h"

class HeadlessTest : public PackageServerFixture {
protected:
    static void SetUpTestSuite() { startServer({.package = headless::builtPackage(), .log = requestLog()}); }
    void TearDown() override { sandbox.stopLaunchedProducts(); }

    // One JSON line per request the server answered.
    static std::filesystem::path requestLog();
    // How many times the package was asked for so far.
    static int packageRequests();

    headless::Sandbox sandbox;
};
