/*
 * Keeps one package server for the whole test program in static members. It is restarted only when
 * a suite asks for different options. When no package file is given, the fixture supplies a
 * generated body that is the same in every run.
 */
#include "tests/support/PackageServerFixture.h"

#include <unistd.h>

#include <fstream>

const std::vector<std::uint8_t>& PackageServerFixture::body() {
    static const std::vector<std::uint8_t> bytes = [] {
        // xorshift: bytes without repeats at block boundaries, so a block out of order shows.
        std::vector<std::uint8_t> generated(kDefaultBodySize);
        // A fixed seed makes the bytes the same in every run; each byte is the low eight bits of
        // the state after one xorshift step.
        std::uint32_t state = 2463534242u;
        for (auto& byte : generated) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            byte = static_cast<std::uint8_t>(state);
        }
        return generated;
    }();
    return bytes;
}

void PackageServerFixture::startServer(const PackageServer::Options& options) {
    // Options are compared as the caller gave them, before the generated path is filled in, so
    // repeated default calls reuse the running server.
    if (server_ && serverOptions_ == options) return;
    // The old server is stopped and its folder removed before the new one starts.
    server_.reset();
    PackageServer::Options serving = options;
    std::filesystem::path generated;
    if (serving.package.empty()) {
        // The process id in the name keeps test programs that run at the same time from writing
        // the same file.
        generated = std::filesystem::temp_directory_path() / ("zr-package-body-" + std::to_string(getpid()) + ".bin");
        std::ofstream file(generated, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(body().data()), static_cast<std::streamsize>(body().size()));
        serving.package = generated;
    }
    try {
        server_ = std::make_unique<PackageServer>(serving);
    } catch (...) {
        if (!generated.empty()) std::filesystem::remove(generated);
        throw;
    }
    // The server reads the whole file when it starts, so the file can go at once.
    if (!generated.empty()) std::filesystem::remove(generated);
    // The options are recorded only after the server has started, so a failed start is retried on
    // the next call.
    serverOptions_ = options;
}

void PackageServerFixture::SetUp() {
    if (!server_) startServer();
    // Every test starts in mode normal, whatever mode the previous test left the shared server in.
    setMode("normal");
}
