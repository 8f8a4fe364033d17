#pragma once

// The local HTTPS package server of tools/package-server, run for a test: a certificate authority
// and a server certificate made in a fresh temporary folder, the server started on a free port of
// 127.0.0.1 with python3, its fault mode switched while it runs, and everything stopped and
// removed again when the object goes.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

class PackageServer {
public:
    struct Options {
        std::filesystem::path package;  // the file served at /package/velmopixo.zip
        std::string mode = "normal";
        std::size_t dripBytes = 1024;     // slow-drip: bytes per piece
        double dripIntervalSeconds = 0.05;  // slow-drip: pause between pieces
        std::filesystem::path log;        // one JSON line per request; empty for none
        std::filesystem::path signature;  // served at /package/velmopixo.zip.sig; empty for none

        bool operator==(const Options&) const = default;
    };

    // Throws std::runtime_error naming what failed (with the server's own words) when the
    // certificate cannot be made or the server does not start.
    explicit PackageServer(Options options);
    ~PackageServer();
    PackageServer(const PackageServer&) = delete;
    PackageServer& operator=(const PackageServer&) = delete;

    int port() const { return port_; }
    // "https://127.0.0.1:<port>"
    std::string baseURL() const;
    // baseURL() + "/package/velmopixo.zip"
    std::string packageURL() const;
    // The authority that signed the server's certificate (PEM), for the client to trust.
    std::filesystem::path caFile() const { return folder_ / "ca.pem"; }
    // The server's temporary folder, removed with it; tests may keep their own files there.
    const std::filesystem::path& folder() const { return folder_; }

    // Switches how package requests are answered (POST /control/mode?set=MODE over plain HTTP);
    // throws std::runtime_error when the server refuses or cannot be reached.
    void setMode(const std::string& mode);

    // The source tree: $ZR_SOURCE_DIR (set by CTest), else the one the tests were built from.
    static std::filesystem::path sourceDirectory();

private:
    void makeCertificate(const std::filesystem::path& script);
    void startServer(const std::filesystem::path& script, const Options& options);
    std::string serverErrors() const;

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};
