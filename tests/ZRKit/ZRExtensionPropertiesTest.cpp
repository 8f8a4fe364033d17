/*
 * Checks that the kit's extension properties are registered with the runtime on the classes they
 * extend, each with the exact attribute string the runtime reports. Also checks that
 * ZR_Runtime::zr_properties lists what an object's own class declares.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZRKit/NSObject+ZR_Runtime.h"
#include "platform/graphics/NSBezierPath.h"
#include "platform/graphics/NSImage.h"
#include "platform/quartz/CAAnimation.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSImageView.h"
#include "platform/ui/NSView.h"

namespace {

// class_copyPropertyList lists only properties declared on the class itself, not those on its
// superclasses.
std::vector<std::string> ownPropertyNames(Class cls) {
    std::vector<std::string> names;
    for (objc_property_t p : class_copyPropertyList(cls)) names.emplace_back(property_getName(p));
    return names;
}

// The properties the kit's extensions declare on platform classes, with the attribute text the
// runtime lists for each.
struct DeclaredProperty {
    // Held as a function so the class is looked up when the test runs.
    Class (*cls)();
    const char* name;
    const char* attributes;
};

// Attribute strings use the runtime's encoding: T and the type come first, then R for read-only, C
// for copy, & for strong, W for weak, N for nonatomic and G for a custom getter name.
const DeclaredProperty kDeclared[] = {
    {&NSObject::staticClass, "zr_ivars", "T@\"NSArray\",R,C,N"},
    {&NSObject::staticClass, "zr_properties", "T@\"NSArray\",R,C,N"},
    {&NSObject::staticClass, "zr_functionNames", "T@\"NSArray\",R,C,N"},
    {&NSObject::staticClass, "zr_object", "T@,&,N"},
    {&NSView::staticClass, "selected", "TB,N,GisSelected"},
    {&NSView::staticClass, "forbidNormalOperationWhenInitial", "TB,N"},
    {&NSView::staticClass, "zr_target", "T@,W,N"},
    {&NSView::staticClass, "zr_action", "T:,N"},
    {&NSView::staticClass, "zr_tag", "Tq,N"},
    {&NSView::staticClass, "eventPenetrate", "TB,N"},
    {&NSButton::staticClass, "titleColor", "T@\"NSColor\",&,N"},
    {&NSBezierPath::staticClass, "CGPath", "T^{CGPath=},R,N"},
    {&NSBezierPath::staticClass, "points", "T@\"NSArray\",R,N"},
    {&NSImage::staticClass, "CGImage", "T^{CGImage=},R,N"},
    {&NSView::staticClass, "zr_leading", "T@\"NSLayoutConstraint\",R,N"},
    {&NSView::staticClass, "zr_witdh", "T@\"NSLayoutConstraint\",R,N"},
    {&NSView::staticClass, "anchorPoint", "T{CGPoint=dd},N"},
    {&CAAnimation::staticClass, "isResumeWhenCompletion", "TB,N"},
    {&NSImageView::staticClass, "waveFillView", "T@\"ZRWaveView\",W,N"},
    {&NSImageView::staticClass, "waveFillRate", "Td,N"},
    {&NSImageView::staticClass, "waveColor", "T@\"NSColor\",&,N"},
};

// Each property must show up both in its class's own list and through class_getProperty; the
// ASSERT stops the row before a null property is read.
TEST(ExtensionProperties, AreListedOnTheirClassWithTheirAttributes) {
    for (const DeclaredProperty& d : kDeclared) {
        const Class cls = d.cls();
        const std::vector<std::string> own = ownPropertyNames(cls);
        EXPECT_NE(std::find(own.begin(), own.end(), d.name), own.end())
            << d.name << " is not among the properties of " << class_getName(cls);
        objc_property_t property = class_getProperty(cls, d.name);
        ASSERT_NE(property, nullptr) << class_getName(cls) << " " << d.name;
        EXPECT_STREQ(property_getAttributes(property), d.attributes) << class_getName(cls) << " " << d.name;
    }
}

// NSObject's list must match exactly and in order, while NSView, which declares more, is checked
// only for three of its names.
TEST(ExtensionProperties, AnObjectListsThoseOfItsOwnClass) {
    auto names = [](const std::vector<NSString>& list) {
        std::vector<std::string> out;
        for (const NSString& s : list) out.push_back(s.UTF8String());
        return out;
    };
    const auto objectProperties = names(ZR_Runtime::zr_properties(make<NSObject>()));
    EXPECT_EQ(objectProperties,
              (std::vector<std::string>{"zr_ivars", "zr_properties", "zr_functionNames", "zr_object"}));
    const auto viewProperties = names(ZR_Runtime::zr_properties(make<NSView>()));
    for (const char* name : {"selected", "zr_target", "eventPenetrate"}) {
        EXPECT_NE(std::find(viewProperties.begin(), viewProperties.end(), name), viewProperties.end()) << name;
    }
}

}  // namespace
