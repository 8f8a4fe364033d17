#pragma once

// Shared pieces of the interface-file tests: a temporary application bundle made the main bundle
// for one test, into which the test writes its storyboards, interface files, strings and images.

#include <string>

#include "platform/foundation/NSBundle.h"

class TemporaryBundle {
public:
    // An empty bundle; `mainStoryboard` is written under NSMainStoryboardFile in its information
    // property list unless it is empty.
    explicit TemporaryBundle(const std::string& mainStoryboard = "");
    ~TemporaryBundle();
    TemporaryBundle(const TemporaryBundle&) = delete;
    TemporaryBundle& operator=(const TemporaryBundle&) = delete;

    // Writes the resource file `name` (with its extension) and answers its path.
    std::string write(const std::string& name, const std::string& text) const;
    // Writes "<name>.png", an opaque square of `points` points.
    void writeImage(const std::string& name, int points) const;

    const std::string& resources() const { return resources_; }
    Ref<NSBundle> bundle() const { return bundle_; }

private:
    std::string folder_;
    std::string resources_;
    Ref<NSBundle> bundle_;
};
