// A frame of the progress screen while a slide comes in from the right: the installer's real
// "loading" scene (storyboard, faces, pictures from the built VelmoInstaller.app) in a 760 × 500
// window at 1x on the headless backend, drawn as it draws on screen (layer tree, bitmap,
// presentation) over and over while the push transition runs. Target: at most 4 ms a frame (the
// real time per iteration, in milliseconds). The main loop never turns, so the run's download (pointed at a closed port) never
// reports back and the screen stays as it is.

#include <benchmark/benchmark.h>

#include "installer/shell/LoadingViewController.h"
#include "installer/shell/MainStoryboard.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/quartz/CALayer.h"
#include "platform/quartz/CATransition.h"
#include "platform/ui/NSApplication.h"
#include "platform/ui/NSWindow.h"

namespace {

void BM_SlideTransitionFrame(benchmark::State& state) {
    NSApp()->setBackend(std::make_shared<HeadlessBackend>());
    NSBundle::setMainBundle(NSBundle::bundleWithPath(ZR_INSTALLER_BUNDLE));
    NSUserDefaults::setStandardUserDefaults(make<NSUserDefaults>(
        std::vector<NSString>{"bench", "-VelmoPackageServer", "https://127.0.0.1:1", "-AppleLanguages", "(en)"},
        NSString()));
    Ref<LoadingViewController> progress = MainStoryboard::instantiate<LoadingViewController>("loading");
    if (!progress) {
        state.SkipWithError("the built bundle has no loading scene");
        return;
    }
    auto window = make<NSWindow>(NSMakeRect(0, 0, 760, 500), NSWindowStyleMaskTitled, NSBackingStoreBuffered, false);
    window->setContentViewController(progress);
    window->makeKeyAndOrderFront(nullptr);
    window->display();
    CALayer* stage = progress->advertiseImageView()->superview()->layer();

    int withTransition = 0;
    for (auto _ : state) {
        if (!stage->animationForKey(kCATransition)) progress->showSlide();
        window->display();
        if (stage->animationForKey(kCATransition)) ++withTransition;
    }
    // The share of the frames drawn while a transition ran (it should be all of them).
    state.counters["in_transition"] = static_cast<double>(withTransition) / static_cast<double>(state.iterations());
    window->close();
}
BENCHMARK(BM_SlideTransitionFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
