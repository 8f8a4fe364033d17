// The installer's welcome screen at rest uses no CPU: VelmoInstaller in its window on a real
// display (run under Xvfb when there is none, as bench/ui_bench.sh does), from its first frame on,
// for 10 s with nothing touched. The process's CPU time over those 10 s (all threads, from /proc)
// is reported as `installer_idle_cpu_percent`; the target is under 1 %.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/DisplayPresent.h"
#include "bench/ProgramRun.h"

int main() {
    if (!displayPresent("bench_installer_idle")) return 1;
    unsetenv("ZR_BACKEND");
    char folder[] = "/tmp/zr-idle-bench-XXXXXX";
    if (!::mkdtemp(folder)) return 1;
    const std::string sandbox = folder;
    int status = 0;
    try {
        ProgramRun run(ZR_INSTALLER_PROGRAM, {"--package-server", "https://127.0.0.1:1", "--applications-dir", sandbox},
                       {"ZR_REPORT_FIRST_FRAME=1", "HOME=" + sandbox, "XDG_DATA_HOME=" + sandbox + "/data",
                        "XDG_CONFIG_HOME=" + sandbox + "/config", "XDG_CACHE_HOME=" + sandbox + "/cache"});
        run.secondsUntilLine("ZR first frame");
        // Lets the host finish mapping the window and the analytics client settle first.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        constexpr double kIdleSeconds = 10;
        const double before = run.cpuSeconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
        const double used = run.cpuSeconds() - before;
        std::printf("installer_idle_cpu_seconds=%.3f over %.0f s\ninstaller_idle_cpu_percent=%.2f\n", used,
                    kIdleSeconds, 100 * used / kIdleSeconds);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_installer_idle: %s\n", failure.what());
        status = 1;
    }
    std::filesystem::remove_all(sandbox);
    return status;
}
