/*
 * Loads storyboard files from bundle resources and builds objects from them. storyboardWithName
 * parses the file into an InterfaceDocument. Each instantiate call runs a fresh InterfaceBuilder
 * over one scene or the application element, then passes the built objects to keepAlive with the
 * returned object. mainStoryboard caches one storyboard under a lock, keyed by the path the main
 * bundle names.
 */
#include "platform/ui/NSStoryboard.h"

#include <cstdio>
#include <mutex>

#include "platform/ui/InterfaceBuilder.h"
#include "platform/ui/InterfaceDocument.h"

OBJC_CLASS_IMPLEMENTATION(NSStoryboard);

namespace {

// The main storyboard and the file it was read from; kept for the life of the process.
struct MainStoryboard {
    std::mutex lock;
    NSString path;
    Ref<NSStoryboard> storyboard;
};

}  // namespace

NSStoryboard::~NSStoryboard() = default;

Ref<NSStoryboard> NSStoryboard::mainStoryboard() {
    // Allocated once and never deleted, so the cache stays usable for the life of the process.
    static auto* main = new MainStoryboard;
    Ref<NSBundle> bundle = NSBundle::mainBundle();
    std::optional<NSString> name = bundle->infoDictionary().stringForKey("NSMainStoryboardFile");
    if (!name || name->isEmpty()) return nullptr;
    std::optional<NSString> path = bundle->pathForResource(*name, fileExtension);
    if (!path) return nullptr;
    std::lock_guard guard(main->lock);
    // Reloads when the resolved path differs, so a changed bundle or property list yields a new
    // storyboard object.
    if (!main->storyboard || main->path != *path) {
        main->storyboard = storyboardWithName(*name, bundle);
        main->path = *path;
    }
    return main->storyboard;
}

Ref<NSStoryboard> NSStoryboard::storyboardWithName(const NSString& name, NSBundle* bundle) {
    Ref<NSBundle> searched = bundle ? Ref<NSBundle>(bundle) : NSBundle::mainBundle();
    std::optional<NSString> path = searched->pathForResource(name, fileExtension);
    if (!path) return nullptr;
    auto storyboard = make<NSStoryboard>();
    storyboard->path_ = *path;
    storyboard->document_ = InterfaceDocument::load(*path, InterfaceDocument::Kind::storyboard);
    return storyboard;
}

Ref<NSObject> NSStoryboard::instantiateInitialController() {
    if (!document_) return nullptr;
    pugi::xml_attribute initial = document_->root().attribute("initialController");
    // A missing attribute tests false, giving nil without looking at any scene.
    return initial ? instantiateScene(initial.value()) : nullptr;
}

Ref<NSObject> NSStoryboard::instantiateControllerWithIdentifier(const NSString& identifier) {
    if (!document_) return nullptr;
    const std::string id = identifier.UTF8String();
    if (!document_->scene(id)) {
        // insert reports whether the identifier is new, so each missing identifier is printed only
        // once per storyboard.
        if (reportedIdentifiers_.insert(id).second) {
            std::fprintf(stderr, "NSStoryboard: %s has no scene with the identifier \"%s\"\n", path_.UTF8String().c_str(),
                         id.c_str());
        }
        return nullptr;
    }
    return instantiateScene(id);
}

Ref<NSObject> NSStoryboard::instantiateScene(const std::string& identifier) {
    pugi::xml_node scene = document_->scene(identifier);
    InterfaceBuilder builder(*document_, this, nullptr);
    std::vector<Ref<NSObject>> objects = builder.build(scene);
    Ref<NSObject> controller = builder.objectForElement(InterfaceDocument::controllerOfScene(scene));
    // Hands the scene's built objects to keepAlive together with the controller before the local
    // vector goes away.
    InterfaceBuilder::keepAlive(controller, objects);
    return controller;
}

Ref<NSObject> NSStoryboard::instantiateApplicationDelegate() {
    if (!document_) return nullptr;
    pugi::xml_node application = document_->application();
    // Without a delegate attribute nothing is built.
    if (!application.attribute("delegate")) return nullptr;
    InterfaceBuilder builder(*document_, this, nullptr);
    std::vector<Ref<NSObject>> objects = builder.build(application);
    Ref<NSObject> delegate = builder.objectWithId(application.attribute("delegate").value());
    InterfaceBuilder::keepAlive(delegate, objects);
    return delegate;
}
