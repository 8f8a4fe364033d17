#pragma once

// The checks made when an interface file is read (see InterfaceDocument): the structure, the
// classes named, ids and scene identifiers. Each scope — a scene, the <application> element, a
// whole view controller's file — has ids of its own: a reference must name an object of the same
// scope.

#include <map>
#include <string>
#include <vector>

#include "platform/ui/InterfaceDocument.h"

class InterfaceDocumentChecker {
public:
    explicit InterfaceDocumentChecker(const InterfaceDocument& document) : document_(document) {}
    // Throws InterfaceFileError at the first fault.
    void check();

private:
    struct Scope {
        std::map<std::string, pugi::xml_node> ids;
        // <outlet>, <action> and <constraint> elements and <application delegate="…">: checked once
        // the scope's ids are all known.
        std::vector<pugi::xml_node> references;
    };

    void checkStoryboard();
    void checkScene(pugi::xml_node scene);
    void checkInterface();
    void checkObject(pugi::xml_node element, Scope& scope);
    void checkOwner(pugi::xml_node owner, Scope& scope);
    // An id of the scope: unique, and not one of the names that stand for other objects.
    void registerId(pugi::xml_node element, Scope& scope);
    // The <constraint> elements of a view's <constraints>.
    void checkConstraints(pugi::xml_node constraints, Scope& scope);
    // A child of an object element that is no object element itself; false when it is none of
    // the kinds every object element may hold.
    bool checkCommonChild(pugi::xml_node child, Scope& scope);
    void checkContentSceneReference(pugi::xml_node reference);
    void checkReferences(const Scope& scope);
    void checkReference(pugi::xml_node element, const char* attribute, const Scope& scope, bool mayBeFirstResponder);
    void requireAttribute(pugi::xml_node element, const char* attribute);
    void requireAtMostOne(pugi::xml_node parent, const char* childName);
    [[noreturn]] void misplaced(pugi::xml_node child, pugi::xml_node parent);

    const InterfaceDocument& document_;
};
