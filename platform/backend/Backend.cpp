/*
 * Keeps a process-wide table of named backend factories and picks a backend from the environment.
 * ZR_BACKEND names one outright. Otherwise "sdl" is used when a display is present, with
 * "headless" as the fallback. requestedScale reads ZR_SCALE.
 */
#include "platform/backend/Backend.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>

BackendEventSink::~BackendEventSink() = default;

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, BackendRegistry::Factory> factories;
};

Registry& registry() {
    // The registry is never freed, so it stays usable while other statics are destroyed.
    static Registry* r = new Registry;
    return *r;
}

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

void BackendRegistry::add(const std::string& name, Factory factory) {
    std::lock_guard lock(registry().mutex);
    // Adding a name a second time replaces the earlier factory.
    registry().factories[name] = std::move(factory);
}

std::shared_ptr<Backend> BackendRegistry::create(const std::string& name) {
    Factory factory;
    {
        std::lock_guard lock(registry().mutex);
        auto it = registry().factories.find(name);
        if (it == registry().factories.end()) return nullptr;
        // The factory is copied and called after the lock is released, so a factory may itself add
        // or create without deadlocking.
        factory = it->second;
    }
    return factory();
}

std::shared_ptr<Backend> BackendRegistry::createDefault() {
    // A name that is set but unknown throws instead of quietly falling back.
    if (const char* chosen = std::getenv("ZR_BACKEND"); chosen && *chosen) {
        if (auto backend = create(chosen)) return backend;
        throw std::runtime_error(std::string("ZR_BACKEND names the backend \"") + chosen +
                                 "\", which this build does not have (known: headless, sdl)");
    }
    if (hasDisplay()) {
        if (auto backend = create("sdl")) return backend;
    }
    // Returns nullptr when no "headless" factory has been added.
    return create("headless");
}

double BackendRegistry::requestedScale() {
    const char* text = std::getenv("ZR_SCALE");
    if (!text || !*text) return 1;
    char* end = nullptr;
    const double scale = std::strtod(text, &end);
    // The whole text must parse. "1.5" passes, while "2x", "inf", "0" and "-1" throw.
    if (*end != '\0' || !std::isfinite(scale) || scale <= 0) {
        throw std::runtime_error(std::string("ZR_SCALE is \"") + text + "\", not a positive number of pixels per point");
    }
    return scale;
}
