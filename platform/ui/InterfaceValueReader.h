#pragma once

// Reads the typed values of an interface file: the value elements that set a property by key
// (<number>, <boolean>, <string>, <localizedString>, <color>, <font>, <image>, <point>, <size>,
// <rect>, <edgeInsets>, <nil>) and the geometry attributes of views and windows (frame,
// autoresizingMask, contentRect, styleMask). A value that cannot be read fails with an
// InterfaceFileError at its element. docs/interface-files.md gives the syntax of each.

#include <optional>

#include "platform/foundation/NSKeyValueCoding.h"
#include "platform/ui/InterfaceDocument.h"

// A property as the file gives it. Edge insets travel apart: key-value coding carries no insets.
struct InterfaceValue {
    NSString key;
    NSKeyValue value;
    std::optional<NSEdgeInsets> insets;
};

class InterfaceValueReader {
public:
    explicit InterfaceValueReader(const InterfaceDocument& document) : document_(document) {}

    // The value element `element`, with localized strings, fonts and images resolved.
    InterfaceValue read(pugi::xml_node element) const;

    // The attribute as a rectangle ("x y width height"); nullopt when the element has none.
    std::optional<CGRect> rectAttribute(pugi::xml_node element, const char* name) const;
    // Masks given as words ("widthSizable heightSizable", "titled closable") or as a number.
    std::optional<NSInteger> autoresizingMaskAttribute(pugi::xml_node element) const;
    std::optional<NSInteger> styleMaskAttribute(pugi::xml_node element) const;
    // The attribute as a finite number; nullopt when the element has none.
    std::optional<double> optionalNumber(pugi::xml_node element, const char* name) const;

private:
    NSKeyValue readValue(pugi::xml_node element) const;
    Ref<NSObject> readColor(pugi::xml_node element) const;
    Ref<NSObject> readFont(pugi::xml_node element) const;
    Ref<NSObject> readImage(pugi::xml_node element) const;
    NSEdgeInsets readInsets(pugi::xml_node element) const;
    // The attribute, which must be present.
    const char* required(pugi::xml_node element, const char* name) const;
    double number(pugi::xml_node element, const char* name) const;
    std::optional<NSInteger> maskAttribute(pugi::xml_node element, const char* name,
                                           const std::vector<std::pair<std::string_view, NSInteger>>& words) const;

    const InterfaceDocument& document_;
};
