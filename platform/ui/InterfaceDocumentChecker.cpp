/*
 * Checks a parsed interface file before any object is made, throwing through
 * InterfaceDocument::fail at the first problem found. The walk follows the root's kind: a
 * storyboard is checked as one scope for <application> and one per <scene>, an interface file as a
 * single scope. Within a scope checkObject descends the object tree, recording each id in
 * Scope::ids and each element that names ids (outlets, actions, constraints, the application
 * delegate) in Scope::references. checkReferences then resolves these once the whole scope is
 * known, so an element may refer to an id defined later in the file.
 */
#include "platform/ui/InterfaceDocumentChecker.h"

#include <string_view>

#include "platform/ui/InterfaceConstraintElement.h"

void InterfaceDocumentChecker::check() {
    if (document_.kind() == InterfaceDocument::Kind::storyboard) {
        checkStoryboard();
    } else {
        checkInterface();
    }
}

void InterfaceDocumentChecker::checkStoryboard() {
    pugi::xml_node root = document_.root();
    if (std::string_view(root.name()) != "storyboard") document_.fail(root, "a storyboard's root element is <storyboard>");
    requireAtMostOne(root, "application");
    // Scene identifiers are gathered in this first pass and the scenes checked only afterwards, so
    // a duplicate identifier is refused before any contentViewController reference is looked up
    // through document_.scene, which takes the first match.
    std::map<std::string, pugi::xml_node> identifiers;
    for (pugi::xml_node child : root.children()) {
        std::string_view name = child.name();
        if (name == "application") {
            // The application's objects form their own scope, so their ids neither clash with nor
            // are visible from any scene.
            Scope scope;
            for (pugi::xml_node object : child.children()) {
                // misplaced always throws, so checkObject only ever sees object elements.
                if (!InterfaceDocument::baseClassOfElement(object.name())) misplaced(object, child);
                checkObject(object, scope);
            }
            // The delegate is checked with the application's objects, after all of them are
            // registered.
            if (child.attribute("delegate")) scope.references.push_back(child);
            checkReferences(scope);
        } else if (name == "scene") {
            requireAttribute(child, "identifier");
            auto [first, added] = identifiers.emplace(child.attribute("identifier").value(), child);
            if (!added) {
                document_.fail(child, "a second scene with the identifier \"" + first->first + "\" (the first is on line " +
                                          std::to_string(document_.lineOf(first->second)) + ")");
            }
        } else {
            misplaced(child, root);
        }
    }
    for (pugi::xml_node scene : root.children("scene")) checkScene(scene);
    // A storyboard need not name an initial controller, but one it names must exist.
    if (pugi::xml_attribute initial = root.attribute("initialController")) {
        if (!document_.scene(initial.value())) {
            document_.fail(root, std::string("the initial controller names the scene \"") + initial.value() +
                                     "\", which the storyboard does not have");
        }
    }
}

void InterfaceDocumentChecker::checkScene(pugi::xml_node scene) {
    // Each scene has its own Scope, so the same id may appear in two scenes and a reference cannot
    // reach into another scene.
    Scope scope;
    int controllers = 0;
    for (pugi::xml_node child : scene.children()) {
        std::string_view name = child.name();
        if (!InterfaceDocument::baseClassOfElement(name)) misplaced(child, scene);
        if (name == "viewController" || name == "windowController") ++controllers;
        checkObject(child, scope);
    }
    // Other object elements may sit beside the controller, but a scene with none, or with both a
    // <viewController> and a <windowController>, fails.
    if (controllers != 1) document_.fail(scene, "a scene holds exactly one <viewController> or <windowController>");
    checkReferences(scope);
}

void InterfaceDocumentChecker::checkInterface() {
    pugi::xml_node root = document_.root();
    if (std::string_view(root.name()) != "interface") document_.fail(root, "an interface file's root element is <interface>");
    // The whole file is one scope, the owner's view and outlets included.
    requireAtMostOne(root, "owner");
    Scope scope;
    for (pugi::xml_node child : root.children()) {
        if (std::string_view(child.name()) == "owner") {
            checkOwner(child, scope);
        } else if (InterfaceDocument::baseClassOfElement(child.name())) {
            checkObject(child, scope);
        } else {
            misplaced(child, root);
        }
    }
    checkReferences(scope);
}

void InterfaceDocumentChecker::checkObject(pugi::xml_node element, Scope& scope) {
    const std::string_view kind = element.name();
    Class base = InterfaceDocument::baseClassOfElement(kind);
    Class cls = InterfaceDocument::classOfElement(element);
    // Without a class attribute cls equals base; with one, the class must exist and descend from
    // the base, so a <view> whose class is no NSView subclass fails.
    if (!cls) document_.fail(element, std::string("no class named \"") + element.attribute("class").value() + "\"");
    if (!class_isSubclassOf(cls, base)) {
        document_.fail(element, std::string("the class ") + class_getName(cls) + " is no kind of " + class_getName(base) +
                                    ", which <" + std::string(kind) + "> makes");
    }
    // The id is registered before the children are visited, so a duplicate is reported at the
    // later element, with the earlier one's line.
    registerId(element, scope);
    // These limits apply to every object element, whatever children its kind accepts.
    requireAtMostOne(element, "view");
    requireAtMostOne(element, "window");
    requireAtMostOne(element, "subviews");
    requireAtMostOne(element, "constraints");
    for (pugi::xml_node child : element.children()) {
        // Value elements, outlets and actions may stand under any object element; checkCommonChild
        // answers false for everything else, which falls to the pairs of kind and child name
        // below, and any other pair is misplaced.
        if (checkCommonChild(child, scope)) continue;
        const std::string_view name = child.name();
        if (kind == "view" && name == "subviews") {
            for (pugi::xml_node subview : child.children()) {
                if (std::string_view(subview.name()) != "view") misplaced(subview, child);
                checkObject(subview, scope);
            }
        } else if (kind == "view" && name == "constraints") {
            checkConstraints(child, scope);
        } else if ((kind == "window" || kind == "viewController") && name == "view") {
            checkObject(child, scope);
        } else if (kind == "windowController" && (name == "window" || name == "viewController")) {
            checkObject(child, scope);
        } else if (kind == "windowController" && name == "contentViewController") {
            // A scene reference is checked at once, since it names a scene of the document rather
            // than an id of the scope.
            checkContentSceneReference(child);
        } else {
            misplaced(child, element);
        }
    }
    // These rules need every child seen, so they run after the loop.
    if (kind == "windowController" && element.child("viewController") && element.child("contentViewController")) {
        document_.fail(element, "a window controller has one content view controller, inline or by scene, not both");
    }
    if (kind == "windowController" && (element.child("viewController") || element.child("contentViewController")) &&
        !element.child("window")) {
        document_.fail(element, "a content view controller needs the <window> to show it in");
    }
}

void InterfaceDocumentChecker::registerId(pugi::xml_node element, Scope& scope) {
    pugi::xml_attribute id = element.attribute("id");
    if (!id) return;
    const std::string_view value = id.value();
    // An absent id is allowed; an empty id and the two reserved ids are refused, since references
    // to owner and firstResponder resolve to objects the file does not make.
    if (value.empty() || value == InterfaceDocument::ownerId || value == InterfaceDocument::firstResponderId) {
        document_.fail(element, "\"" + std::string(value) + "\" cannot be an id");
    }
    // ids belongs to one scope, so uniqueness holds within a scene or a file, not across a
    // storyboard.
    auto [first, added] = scope.ids.emplace(value, element);
    if (!added) {
        document_.fail(element, "the id \"" + std::string(value) + "\" is used twice (first on line " +
                                    std::to_string(document_.lineOf(first->second)) + ")");
    }
}

void InterfaceDocumentChecker::checkConstraints(pugi::xml_node constraints, Scope& scope) {
    for (pugi::xml_node constraint : constraints.children()) {
        if (std::string_view(constraint.name()) != "constraint") misplaced(constraint, constraints);
        // The result is discarded: read is called only for its checks, which throw.
        InterfaceConstraintElement::read(document_, constraint);
        // Constraint ids share the scope with object ids, so a constraint may not reuse an
        // object's id.
        registerId(constraint, scope);
        scope.references.push_back(constraint);
    }
}

void InterfaceDocumentChecker::checkOwner(pugi::xml_node owner, Scope& scope) {
    // The owner's class is optional and only has to exist; no base class is required of it.
    if (pugi::xml_attribute named = owner.attribute("class"); named && !NSClassFromString(named.value())) {
        document_.fail(owner, std::string("no class named \"") + named.value() + "\"");
    }
    requireAtMostOne(owner, "view");
    // Only one <view> and outlets are allowed here; value elements and actions under <owner> are
    // misplaced.
    for (pugi::xml_node child : owner.children()) {
        const std::string_view name = child.name();
        if (name == "view") {
            checkObject(child, scope);
        } else if (name == "outlet") {
            checkCommonChild(child, scope);
        } else {
            misplaced(child, owner);
        }
    }
}

bool InterfaceDocumentChecker::checkCommonChild(pugi::xml_node child, Scope& scope) {
    const std::string_view name = child.name();
    // A node that is no element, such as text, is blamed on its parent, which has a tag to show.
    if (child.type() != pugi::node_element) document_.fail(child.parent(), "text does not belong inside an element");
    if (InterfaceDocument::isValueElement(name)) {
        requireAttribute(child, "key");
    } else if (name == "outlet") {
        requireAttribute(child, "property");
        requireAttribute(child, "destination");
        scope.references.push_back(child);
    } else if (name == "action") {
        requireAttribute(child, "selector");
        requireAttribute(child, "target");
        scope.references.push_back(child);
    } else {
        return false;
    }
    return true;
}

void InterfaceDocumentChecker::checkContentSceneReference(pugi::xml_node reference) {
    if (document_.kind() != InterfaceDocument::Kind::storyboard) {
        document_.fail(reference, "only a storyboard has scenes to refer to");
    }
    requireAttribute(reference, "scene");
    pugi::xml_node scene = document_.scene(reference.attribute("scene").value());
    if (!scene) {
        document_.fail(reference, std::string("no scene with the identifier \"") + reference.attribute("scene").value() + "\"");
    }
    // The content must come from a view controller scene; a scene whose controller is a
    // <windowController> is refused.
    if (std::string_view(InterfaceDocument::controllerOfScene(scene).name()) != "viewController") {
        document_.fail(reference, std::string("the scene \"") + reference.attribute("scene").value() +
                                      "\" holds no view controller");
    }
}

void InterfaceDocumentChecker::checkReferences(const Scope& scope) {
    for (pugi::xml_node element : scope.references) {
        const std::string_view name = element.name();
        // Only action targets may be firstResponder; the owner id is accepted only in interface
        // files, as checkReference decides.
        if (name == "outlet") checkReference(element, "destination", scope, false);
        if (name == "action") checkReference(element, "target", scope, true);
        if (name == "application") checkReference(element, "delegate", scope, false);
        if (name == "constraint") {
            for (const char* item : {"firstItem", "secondItem"}) {
                // An absent item is skipped: an absent first item means the view holding the
                // constraints, an absent second item none.
                if (element.attribute(item)) checkReference(element, item, scope, false);
            }
        }
    }
}

void InterfaceDocumentChecker::checkReference(pugi::xml_node element, const char* attribute, const Scope& scope,
                                              bool mayBeFirstResponder) {
    const std::string_view id = element.attribute(attribute).value();
    // An id of the scope is tried first, then the first responder where allowed, then the owner in
    // interface files; anything else fails, naming a scene or a file by the document's kind.
    if (scope.ids.count(std::string(id))) return;
    if (mayBeFirstResponder && id == InterfaceDocument::firstResponderId) return;
    if (id == InterfaceDocument::ownerId && document_.kind() == InterfaceDocument::Kind::interface) return;
    document_.fail(element, std::string("the ") + attribute + " \"" + std::string(id) + "\" is no id of this " +
                                (document_.kind() == InterfaceDocument::Kind::storyboard ? "scene" : "file"));
}

void InterfaceDocumentChecker::requireAttribute(pugi::xml_node element, const char* attribute) {
    // pugixml gives an empty value for an absent attribute, so absent and empty are both refused.
    if (!*element.attribute(attribute).value()) document_.fail(element, std::string("the attribute ") + attribute + " is missing");
}

void InterfaceDocumentChecker::requireAtMostOne(pugi::xml_node parent, const char* childName) {
    pugi::xml_node first = parent.child(childName);
    // The second occurrence is reported, so the line points at the extra element.
    if (first && first.next_sibling(childName)) {
        document_.fail(first.next_sibling(childName), std::string("<") + parent.name() + "> holds one <" + childName + "> at most");
    }
}

void InterfaceDocumentChecker::misplaced(pugi::xml_node child, pugi::xml_node parent) {
    // Both branches throw; a node that is no element has no name to show, so its parent is
    // reported instead.
    if (child.type() != pugi::node_element) document_.fail(parent, "text does not belong inside an element");
    document_.fail(child, std::string("<") + child.name() + "> does not belong in <" + parent.name() + ">");
}
