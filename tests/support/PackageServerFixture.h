#pragma once

// A test fixture with a local HTTPS package server, back in mode "normal" at the start of every
// test. The server runs until the test program ends and serves every suite that wants the same
// options (making its certificate takes seconds). By default the server serves a generated body (body()),
// so content checks need no built package; a suite that wants another file or other drip
// settings calls startServer() from its own SetUpTestSuite:
//
//   class InstallTest : public PackageServerFixture {
//   protected:
//       static void SetUpTestSuite() { startServer({.package = builtPackagePath()}); }
//   };
//   TEST_F(InstallTest, CutBody) { setMode("cut-mid-body"); ... server().packageURL() ... server().caFile() }

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/PackageServer.h"

class PackageServerFixture : public ::testing::Test {
public:
    // The size of the generated default body: several of the downloader's blocks.
    static constexpr std::size_t kDefaultBodySize = 12 * 1024 * 1024 + 4321;

    // Starts the server, unless the running one was started with the same options; with no
    // package given it serves the generated body.
    static void startServer(const PackageServer::Options& options = {});

protected:
    void SetUp() override;

    static PackageServer& server() { return *server_; }
    static void setMode(const std::string& mode) { server_->setMode(mode); }
    // The generated default body (the same bytes in every run).
    static const std::vector<std::uint8_t>& body();

private:
    static inline std::unique_ptr<PackageServer> server_;
    static inline PackageServer::Options serverOptions_;
};
