/*
 * Loads an interface file into a pugixml tree and keeps the offset where each line starts, so a
 * node's byte offset can become a line number in InterfaceFileError. It refuses nesting deeper
 * than kMaximumDepth and answers the queries the checker and builder put to the tree: scenes by
 * identifier, a scene's controller, the class an object element stands for, value element names
 * and the tag shown in messages. load reads the file, then parses it, then runs
 * InterfaceDocumentChecker, and hands the document out only when all three succeed.
 */
#include "platform/ui/InterfaceDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/ui/InterfaceDocumentChecker.h"
#include "platform/ui/InterfaceFileError.h"
#include "platform/ui/NSView.h"
#include "platform/ui/NSViewController.h"
#include "platform/ui/NSWindow.h"
#include "platform/ui/NSWindowController.h"

std::shared_ptr<const InterfaceDocument> InterfaceDocument::load(const NSString& path, Kind kind) {
    std::string file = path.UTF8String();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InterfaceFileError(file, 0, "", std::string("cannot be read: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    // new rather than std::make_shared, because the constructor is private.
    std::shared_ptr<InterfaceDocument> document(new InterfaceDocument(file, kind));
    document->parse(text.str());
    InterfaceDocumentChecker(*document).check();
    return document;
}

void InterfaceDocument::parse(const std::string& text) {
    // lineStarts_[k] is the offset of the first character of line k+1; for "a\nb" it is {0, 2}.
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') lineStarts_.push_back(i + 1);
    }
    pugi::xml_parse_result result = xml_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::size_t>(result.offset));
        throw InterfaceFileError(path_, static_cast<int>(line - lineStarts_.begin()), "",
                                 std::string("malformed XML: ") + result.description());
    }
    if (!root()) throw InterfaceFileError(path_, 1, "", "the file holds no element");
    checkDepth();
}

namespace {

// Finds the first element nested deeper than a limit, in document order.
class TooDeepElementFinder : public pugi::xml_tree_walker {
public:
    explicit TooDeepElementFinder(int limit) : limit_(limit) {}
    pugi::xml_node found() const { return found_; }

    bool for_each(pugi::xml_node& node) override {
        // depth() counts from 0 for the children of the document, where the root element stands.
        if (node.type() != pugi::node_element || depth() < limit_) return true;
        found_ = node;
        // Answering false stops the walk, so the first too-deep element in document order is the
        // one reported.
        return false;
    }

private:
    int limit_;
    pugi::xml_node found_;
};

}  // namespace

void InterfaceDocument::checkDepth() const {
    TooDeepElementFinder finder(kMaximumDepth);
    pugi::xml_node(xml_).traverse(finder);
    if (finder.found()) {
        fail(finder.found(), "elements nest deeper than " + std::to_string(kMaximumDepth) +
                                 " levels, the most an interface file may have");
    }
}

int InterfaceDocument::lineOf(pugi::xml_node node) const {
    const std::ptrdiff_t offset = node.offset_debug();
    // offset_debug answers a negative number when the node's offset is unknown; the line is then
    // 0.
    if (offset < 0) return 0;
    auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(line - lineStarts_.begin());
}

void InterfaceDocument::fail(pugi::xml_node node, const std::string& reason) const {
    throw InterfaceFileError(path_, lineOf(node), tagOf(node), reason);
}

pugi::xml_node InterfaceDocument::scene(std::string_view identifier) const {
    for (pugi::xml_node s : root().children("scene")) {
        // The first scene with the identifier is answered; the checker refuses duplicate
        // identifiers.
        if (identifier == s.attribute("identifier").value()) return s;
    }
    return {};
}

pugi::xml_node InterfaceDocument::controllerOfScene(pugi::xml_node scene) {
    for (pugi::xml_node child : scene.children()) {
        std::string_view name = child.name();
        if (name == "viewController" || name == "windowController") return child;
    }
    return {};
}

Class InterfaceDocument::baseClassOfElement(std::string_view name) {
    if (name == "object") return NSObject::staticClass();
    if (name == "view") return NSView::staticClass();
    if (name == "window") return NSWindow::staticClass();
    if (name == "viewController") return NSViewController::staticClass();
    if (name == "windowController") return NSWindowController::staticClass();
    return nullptr;
}

Class InterfaceDocument::classOfElement(pugi::xml_node element) {
    pugi::xml_attribute named = element.attribute("class");
    // A class attribute overrides the element name; an unknown class name gives nil, which the
    // checker reports.
    return named ? NSClassFromString(named.value()) : baseClassOfElement(element.name());
}

bool InterfaceDocument::isValueElement(std::string_view name) {
    static constexpr std::string_view names[] = {"number", "boolean", "string", "localizedString", "color", "font",
                                                 "image",  "point",   "size",   "rect",            "edgeInsets", "nil"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::string InterfaceDocument::tagOf(pugi::xml_node element) {
    if (!element) return {};
    std::string tag = std::string("<") + element.name();
    // Attributes appear in this fixed order whatever their order in the file, as in <view
    // class="Card" id="card">; an empty node gives an empty string.
    for (const char* attribute : {"class", "id", "key", "identifier"}) {
        if (pugi::xml_attribute a = element.attribute(attribute)) tag += std::string(" ") + attribute + "=\"" + a.value() + "\"";
    }
    return tag + ">";
}
