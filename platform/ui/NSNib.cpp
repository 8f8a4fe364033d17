/*
 * Finds an interface file, parses it once into a shared read-only document, and builds a fresh set
 * of objects from that document each time it is instantiated with an owner.
 */
#include "platform/ui/NSNib.h"

#include "platform/ui/InterfaceBuilder.h"
#include "platform/ui/InterfaceDocument.h"

OBJC_CLASS_IMPLEMENTATION(NSNib);

NSNib::~NSNib() = default;

Ref<NSNib> NSNib::nibWithNibNamed(const NSString& name, NSBundle* bundle) {
    // A nil bundle means the main bundle.
    Ref<NSBundle> searched = bundle ? Ref<NSBundle>(bundle) : NSBundle::mainBundle();
    std::optional<NSString> path = searched->pathForResource(name, fileExtension);
    // No such resource answers nil without reading anything.
    return path ? nibWithContentsOfFile(*path) : nullptr;
}

Ref<NSNib> NSNib::nibWithContentsOfFile(const NSString& path) {
    auto nib = make<NSNib>();
    nib->path_ = path;
    nib->document_ = InterfaceDocument::load(path, InterfaceDocument::Kind::interface);
    return nib;
}

std::vector<Ref<NSObject>> NSNib::instantiateWithOwner(NSObject* owner) const {
    // A nib made without a file has no document and instantiates nothing.
    if (!document_) return {};
    // Builds from the document's root, so each call makes new objects.
    return InterfaceBuilder(*document_, nullptr, owner).build(document_->root());
}
