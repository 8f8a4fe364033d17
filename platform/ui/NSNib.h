#pragma once

// A view controller's own interface file ("Alert.interface" among the bundle's resources): the
// objects of one owner. Instantiating it makes the objects, gives the owner the view and outlets
// the file names for it (the <owner> element), connects the rest and wakes every object with
// awakeFromNib. docs/interface-files.md describes the format.

#include <memory>
#include <vector>

#include "platform/foundation/NSBundle.h"

class InterfaceDocument;

class PLATFORM_API NSNib : public NSObject {
    OBJC_CLASS(NSNib, NSObject)
public:
    // The extension of a view controller's own interface file.
    static constexpr char fileExtension[] = "interface";

    NSNib() = default;
    ~NSNib() override;

    // The file "<name>.interface" among the resources of the bundle (nil: the main bundle); nil
    // when there is none. A file that cannot be read or checked throws InterfaceFileError.
    static Ref<NSNib> nibWithNibNamed(const NSString& name, NSBundle* bundle);
    // The interface file at path; throws InterfaceFileError when it cannot be read or checked.
    static Ref<NSNib> nibWithContentsOfFile(const NSString& path);

    const NSString& path() const { return path_; }

    // Makes the file's objects with `owner` standing for the <owner> element and answers the
    // top-level objects (those directly in <interface>), which the caller keeps as long as it
    // needs them; the owner's view is the owner's. Throws InterfaceFileError.
    std::vector<Ref<NSObject>> instantiateWithOwner(NSObject* owner) const;

private:
    NSString path_;
    std::shared_ptr<const InterfaceDocument> document_;
};
