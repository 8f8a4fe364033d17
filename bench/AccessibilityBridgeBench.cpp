// What the accessibility bridge costs the installer: start to the welcome screen's first frame and
// the idle welcome screen's CPU, with the bridge on (an accessibility bus reachable) and off
// (NO_AT_BRIDGE=1), in the same run. Needs a display and a session bus with the accessibility bus
// (bench/ui_bench.sh starts private ones). Prints the best of five first frames each and
// `bridge_first_frame_ratio=<on / off>` (target at most 1.1), then
// `bridge_on_idle_cpu_percent` and `bridge_off_idle_cpu_percent` (target: no difference above
// the measurement's 0.1 % step).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "bench/BestTimes.h"
#include "bench/DisplayPresent.h"
#include "bench/IdleCpu.h"
#include "bench/InstallerWindowRun.h"

namespace {

const std::vector<std::string> kBridgeOff{"NO_AT_BRIDGE=1"};
const std::vector<std::string> kBridgeOn{"NO_AT_BRIDGE=0"};

void firstFrame(benchmark::State& state, const std::vector<std::string>& environment) {
    for (auto _ : state) {
        try {
            state.SetIterationTime(InstallerWindowRun(environment).secondsToFirstFrame());
        } catch (const std::exception& failure) {
            state.SkipWithError(failure.what());
            return;
        }
    }
}

void BM_FirstFrameBridgeOff(benchmark::State& state) { firstFrame(state, kBridgeOff); }
void BM_FirstFrameBridgeOn(benchmark::State& state) { firstFrame(state, kBridgeOn); }
BENCHMARK(BM_FirstFrameBridgeOff)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameBridgeOn)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

double idlePercent(const std::vector<std::string>& environment) {
    InstallerWindowRun installer(environment);
    installer.secondsToFirstFrame();
    return idleCpuPercent(installer.program());
}

}  // namespace

int main(int argc, char** argv) {
    if (!displayPresent("bench_accessibility_bridge")) return 1;
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        std::fputs("bench_accessibility_bridge: no session bus (DBUS_SESSION_BUS_ADDRESS): nothing to compare\n", stderr);
        return 1;
    }
    unsetenv("ZR_BACKEND");
    benchmark::Initialize(&argc, argv);
    BestTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio("BM_FirstFrameBridgeOn", "bridge_on_ms", "BM_FirstFrameBridgeOff", "bridge_off_ms",
                        "bridge_first_frame_ratio");
    try {
        std::printf("bridge_on_idle_cpu_percent=%.2f\n", idlePercent(kBridgeOn));
        std::printf("bridge_off_idle_cpu_percent=%.2f\n", idlePercent(kBridgeOff));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_accessibility_bridge: %s\n", failure.what());
        return 1;
    }
    return 0;
}
