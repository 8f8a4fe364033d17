// The installer's welcome screen at rest uses no CPU: VelmoInstaller in its window on a real
// display (run under Xvfb when there is none, as bench/ui_bench.sh does), from its first frame on,
// for 10 s with nothing touched. The process's CPU time over those 10 s (all threads, from /proc)
// is reported as `installer_idle_cpu_percent`; the target is under 1 %.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/DisplayPresent.h"
#include "bench/IdleCpu.h"
#include "bench/InstallerWindowRun.h"

int main() {
    if (!displayPresent("bench_installer_idle")) return 1;
    unsetenv("ZR_BACKEND");
    try {
        InstallerWindowRun installer;
        installer.secondsToFirstFrame();
        std::printf("installer_idle_cpu_percent=%.2f\n", idleCpuPercent(installer.program()));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_installer_idle: %s\n", failure.what());
        return 1;
    }
    return 0;
}
