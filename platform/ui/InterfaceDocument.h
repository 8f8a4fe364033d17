#pragma once

// An interface file read into memory and checked: a storyboard (scenes of controllers by
// identifier, the application's objects, the initial controller) or a view controller's own
// interface file (the objects of one owner). docs/interface-files.md describes the format.
//
// Everything that can be known without making objects is checked when the file is read: the XML,
// which element may stand where, the classes named, the ids (unique, and defined where they are
// referred to) and the scene identifiers. What needs the objects (keys, values) is checked as they
// are made. Every failure is an InterfaceFileError naming the file, the line and the element.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/foundation/NSString.h"

class InterfaceDocument {
public:
    enum class Kind { storyboard, interface };

    // Reads and checks the file at path; throws InterfaceFileError.
    static std::shared_ptr<const InterfaceDocument> load(const NSString& path, Kind kind);

    const std::string& path() const { return path_; }
    Kind kind() const { return kind_; }
    pugi::xml_node root() const { return xml_.document_element(); }

    // The line (from 1) where the node's element begins.
    int lineOf(pugi::xml_node node) const;
    [[noreturn]] void fail(pugi::xml_node node, const std::string& reason) const;

    // Of a storyboard: the scene with the identifier (an empty node when there is none), the
    // controller element of a scene, the <application> element (empty when absent).
    pugi::xml_node scene(std::string_view identifier) const;
    static pugi::xml_node controllerOfScene(pugi::xml_node scene);
    pugi::xml_node application() const { return root().child("application"); }

    // ---- the vocabulary ----
    // The class an object element stands for when it names none (and that a class it names
    // must descend from); nil when the element is no object element.
    static Class baseClassOfElement(std::string_view name);
    // The class an object element names, or its base class; nil when the named class is unknown.
    static Class classOfElement(pugi::xml_node element);
    // The elements that give a property by key (<string key="title" value="…"/>).
    static bool isValueElement(std::string_view name);
    // The element's opening tag with its class and id, as messages show it.
    static std::string tagOf(pugi::xml_node element);

    // Ids that stand for objects the file does not make.
    static constexpr std::string_view ownerId = "owner";
    static constexpr std::string_view firstResponderId = "firstResponder";

    // How deep elements may nest, the root element at depth 1. Checking the file, making its
    // objects and then laying out, drawing and releasing the views descend the tree recursively,
    // so a deeper file is refused when it is read. Real files nest a few dozen levels (two for
    // each level of subviews).
    static constexpr int kMaximumDepth = 512;

private:
    InterfaceDocument(std::string path, Kind kind) : path_(std::move(path)), kind_(kind) {}
    void parse(const std::string& text);
    // Refuses the first element deeper than kMaximumDepth. The XML library reads and frees the
    // tree without recursion; this walk does not recurse either.
    void checkDepth() const;

    std::string path_;
    Kind kind_;
    pugi::xml_document xml_;
    std::vector<std::size_t> lineStarts_;
};
