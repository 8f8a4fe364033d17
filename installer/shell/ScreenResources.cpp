#include "installer/shell/ScreenResources.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace ScreenResources {
namespace {

// Says once per process that the `what` of this name cannot be loaded and what shows instead.
void reportOnce(const char* what, const NSString& name, const char* instead) {
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard guard(lock);
    if (reported.insert(std::string(what) + '\n' + name.UTF8String()).second) {
        std::fprintf(stderr, "VelmoInstaller: %s \"%s\" cannot be loaded; %s\n", what, name.UTF8String().c_str(), instead);
    }
}

}  // namespace

Ref<NSFont> font(const NSString& name, CGFloat size) {
    if (Ref<NSFont> face = NSFont::fontWithName(name, size)) return face;
    reportOnce("font", name, "the system font shows instead");
    return NSFont::systemFontOfSize(size);
}

Ref<NSImage> image(const NSString& name) {
    Ref<NSImage> picture = NSImage::imageNamed(name);
    if (!picture) reportOnce("image", name, "nothing shows in its place");
    return picture;
}

}  // namespace ScreenResources
