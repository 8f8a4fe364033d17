#pragma once

// A <constraint> element of an interface file, read and checked without making anything:
//
//   <constraint firstItem="title" firstAttribute="leading" relation="greaterThanOrEqual"
//               secondItem="root" secondAttribute="leading" multiplier="1" constant="20"
//               priority="750" identifier="titleMargin" id="titleMargin"/>
//
// docs/interface-files.md gives the attributes and their defaults.

#include <string>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/InterfaceDocument.h"

struct InterfaceConstraintElement {
    // Throws InterfaceFileError at the element for an unknown attribute, a value that cannot be
    // read or attributes that no constraint can relate.
    static InterfaceConstraintElement read(const InterfaceDocument& document, pugi::xml_node element);

    // Ids; an empty first item is the view whose <constraints> hold the element, an empty second
    // item none.
    std::string firstItem;
    NSLayoutAttribute firstAttribute = NSLayoutAttributeNotAnAttribute;
    NSLayoutRelation relation = NSLayoutRelationEqual;
    std::string secondItem;
    NSLayoutAttribute secondAttribute = NSLayoutAttributeNotAnAttribute;
    double multiplier = 1;
    double constant = 0;
    NSLayoutPriority priority = NSLayoutPriorityRequired;
    std::string identifier;
};
