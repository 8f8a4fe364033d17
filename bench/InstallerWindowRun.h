#pragma once

// The installer in its window, started by a benchmark in a sandbox of its own (home, settings,
// data and caches in a temporary folder; a package server that refuses, so it rests on its welcome
// screen), reporting its first frame (ZR_REPORT_FIRST_FRAME). The sandbox goes with the object,
// after the program.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ProgramRun.h"

class InstallerWindowRun {
public:
    // `environment` holds "NAME=value" entries that win over the benchmark's own.
    explicit InstallerWindowRun(const std::vector<std::string>& environment = {}) {
        char folder[] = "/tmp/zr-installer-bench-XXXXXX";
        if (!::mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
        sandbox_ = folder;
        std::vector<std::string> variables(environment);
        for (const char* entry : {"ZR_REPORT_FIRST_FRAME=1"}) variables.emplace_back(entry);
        for (const auto& [name, folderName] : {std::pair{"HOME", ""}, std::pair{"XDG_DATA_HOME", "/data"},
                                               std::pair{"XDG_CONFIG_HOME", "/config"},
                                               std::pair{"XDG_CACHE_HOME", "/cache"}}) {
            variables.push_back(std::string(name) + "=" + sandbox_ + folderName);
        }
        run_ = std::make_unique<ProgramRun>(
            ZR_INSTALLER_PROGRAM,
            std::vector<std::string>{"--package-server", "https://127.0.0.1:1", "--applications-dir", sandbox_},
            variables);
    }
    InstallerWindowRun(const InstallerWindowRun&) = delete;
    InstallerWindowRun& operator=(const InstallerWindowRun&) = delete;
    ~InstallerWindowRun() {
        run_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(sandbox_, ignored);
    }

    ProgramRun& program() { return *run_; }
    // Seconds from the start until the welcome screen's first frame.
    double secondsToFirstFrame() { return run_->secondsUntilLine("ZR first frame"); }

private:
    std::string sandbox_;
    std::unique_ptr<ProgramRun> run_;
};
