/*
 * Builds the objects that one scope of an interface document's XML describes, in ordered stages.
 * build first makes every element and, recursively, the subviews, views, windows and controllers
 * it holds, recording each in made_ with its parsed value elements and each id in ids_. It then
 * installs constraints, sets values, connects outlets (the owner's after the others) and actions,
 * sends awakeFromNib, and last installs window controllers' content view controllers. Because
 * every object exists before the first property or outlet is set, later stages can refer to any
 * object by id. Each problem is reported through document_.fail with the element at fault.
 */
#include "platform/ui/InterfaceBuilder.h"

#include <set>
#include <stdexcept>

#include "platform/ui/InterfaceConstraintElement.h"
#include "platform/ui/NSCoder.h"
#include "platform/ui/NSStoryboard.h"
#include "platform/ui/NSViewController.h"
#include "platform/ui/NSWindowController.h"

namespace {

// The objects of a scope that belong to another object, held as one associated object of it.
class InterfaceObjects : public NSObject {
    OBJC_CLASS(InterfaceObjects, NSObject)
public:
    // Strong references that keep a scope's objects alive for as long as the object they are
    // associated with.
    std::vector<Ref<NSObject>> objects;
};
OBJC_CLASS_IMPLEMENTATION(InterfaceObjects);

// Only the address of this constant serves as the association key; its value is never read.
const char kInterfaceObjectsKey = 0;

std::string capitalized(std::string key) {
    // Upper-cases only an ASCII first letter, so "contentInsets" becomes "ContentInsets" and an
    // empty key stays empty.
    if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
    return key;
}

}  // namespace

InterfaceBuilder::InterfaceBuilder(const InterfaceDocument& document, NSStoryboard* storyboard, NSObject* owner)
    : document_(document), reader_(document), storyboard_(storyboard), owner_(owner) {}

std::vector<Ref<NSObject>> InterfaceBuilder::build(pugi::xml_node scope) {
    std::vector<Ref<NSObject>> topLevel;
    for (pugi::xml_node child : scope.children()) {
        // The owner element makes no object; it stands for the object passed in, so only the
        // others become top-level objects.
        if (std::string_view(child.name()) == "owner") {
            placeOwnerView(child);
        } else {
            topLevel.push_back(make(child));
        }
    }
    // Constraints go in before properties, so a value element can turn
    // translatesAutoresizingMaskIntoConstraints back on after makeConstraints turned it off.
    makeConstraints();
    for (const Made& made : made_) setProperties(made);
    for (const Made& made : made_) connectOutlets(made.element, made.object);
    if (ownerElement_) connectOutlets(ownerElement_, owner_);
    for (const Made& made : made_) connectActions(made.element, made.object);

    // awakeFromNib is sent only after every value, outlet and action is in place, to objects in
    // the order they were made, and to the owner last.
    static const SEL awakeFromNib = sel_registerName("awakeFromNib");
    for (const Made& made : made_) {
        if (made.object->respondsToSelector(awakeFromNib)) objc::send<void>(made.object, awakeFromNib);
    }
    if (ownerElement_ && owner_->respondsToSelector(awakeFromNib)) objc::send<void>(owner_, awakeFromNib);

    // Each pair holds the window controller's element and its content controller; the window is
    // found through the element's window child, which was made in step one.
    for (const auto& [windowController, content] : contentControllers_) {
        Ref<NSObject> window = objectForElement(windowController.child("window"));
        static_cast<NSWindow*>(window.get())->setContentViewController(static_cast<NSResponder*>(content.get()));
    }
    return topLevel;
}

Ref<NSObject> InterfaceBuilder::objectWithId(std::string_view id) const {
    auto found = ids_.find(id);
    // ids_ holds plain pointers; the objects themselves are kept alive by made_ and the returned
    // top-level objects.
    return found == ids_.end() ? nullptr : Ref<NSObject>(found->second);
}

Ref<NSObject> InterfaceBuilder::objectForElement(pugi::xml_node element) const {
    // A linear search over everything made in this scope.
    for (const Made& made : made_) {
        if (made.element == element) return made.object;
    }
    return nullptr;
}

void InterfaceBuilder::keepAlive(NSObject* keeper, const std::vector<Ref<NSObject>>& objects) {
    if (!keeper) return;
    auto holder = ::make<InterfaceObjects>();
    for (const Ref<NSObject>& object : objects) {
        // The keeper is left out so that it never holds a reference to itself.
        if (object.get() != keeper) holder->objects.push_back(object);
    }
    if (!holder->objects.empty()) {
        // Setting this key again on the same keeper replaces its earlier holder.
        objc_setAssociatedObject(keeper, &kInterfaceObjectsKey, holder, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    }
}

// ---- step 1: objects ------------------------------------------------------------------------

Ref<NSObject> InterfaceBuilder::make(pugi::xml_node element) {
    Class cls = InterfaceDocument::classOfElement(element);
    // Yields nil for a class with no constructor without arguments, which is reported just below.
    Ref<NSObject> object = objc_createInstance(cls);
    if (!object) {
        document_.fail(element, std::string("the class ") + class_getName(cls) +
                                    " cannot be made by name: it has no constructor without arguments");
    }
    Made made{element, object, {}};
    for (pugi::xml_node child : element.children()) {
        // Value elements are read once here; initialize hands them to initWithCoder: and
        // setProperties sets them again in step two.
        if (InterfaceDocument::isValueElement(child.name())) made.values.emplace_back(child, reader_.read(child));
    }
    // emplace keeps the first object recorded under an id, so a later duplicate does not replace
    // it.
    if (pugi::xml_attribute id = element.attribute("id")) ids_.emplace(id.value(), object.get());
    // The object is initialized before it is recorded and before its children are made, so in
    // made_ every parent comes before its children.
    initialize(made);
    if (storyboard_ && object->isKindOfClass(NSViewController::staticClass())) {
        static_cast<NSViewController*>(object.get())->setStoryboard(storyboard_);
    }
    if (storyboard_ && object->isKindOfClass(NSWindowController::staticClass())) {
        static_cast<NSWindowController*>(object.get())->setStoryboard(storyboard_);
    }
    made_.push_back(std::move(made));
    placeChildren(element, object);
    return object;
}

// Windows take their content rectangle and style; every other object that answers
// initWithCoder: reads the element's values from a coder.
void InterfaceBuilder::initialize(const Made& made) {
    const pugi::xml_node element = made.element;
    NSObject* object = made.object.get();
    if (std::string_view(element.name()) == "window") {
        // Without a style attribute, a window is titled, closable and miniaturizable.
        const NSWindowStyleMask style = static_cast<NSWindowStyleMask>(reader_.styleMaskAttribute(element).value_or(
            NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable));
        static_cast<NSWindow*>(object)->initWithContentRect(reader_.rectAttribute(element, "contentRect").value_or(CGRectZero),
                                                            style, NSBackingStoreBuffered, false);
        return;
    }
    static const SEL initWithCoder = sel_registerName("initWithCoder:");
    // Objects that do not answer initWithCoder: stay as objc_createInstance made them.
    if (!object->respondsToSelector(initWithCoder)) return;

    std::map<NSString, NSKeyValue> values;
    std::map<NSString, NSEdgeInsets> insets;
    // The frame and mask attributes go in first, so a value element with the key "frame" or
    // "autoresizingMask" overrides them in the loop below.
    if (auto frame = reader_.rectAttribute(element, "frame")) values["frame"] = *frame;
    if (auto mask = reader_.autoresizingMaskAttribute(element)) values["autoresizingMask"] = *mask;
    for (const auto& [child, value] : made.values) {
        if (value.insets) {
            insets[value.key] = *value.insets;
        } else {
            values[value.key] = value.value;
        }
    }
    // The coder is named by the document's path and the element's line, as "path:12", for its
    // messages.
    auto coder = ::make<NSCoder>(NSString(document_.path() + ":" + std::to_string(document_.lineOf(element))),
                                 std::move(values), std::move(insets));
    bool accepted = false;
    try {
        accepted = objc::send<bool>(object, initWithCoder, coder.get());
    } catch (const objc::BadSend& e) {
        document_.fail(element, std::string("initWithCoder: cannot be sent: ") + e.what());
    }
    // A false answer and a send that could not be made are both reported as failures of this
    // element.
    if (!accepted) document_.fail(element, std::string("initWithCoder: of ") + object_getClassName(object) + " refused the element");
}

// Puts the objects the element holds in their places: subviews, content views, a controller's
// view and window, a window controller's content view controller (installed at the end).
void InterfaceBuilder::placeChildren(pugi::xml_node element, NSObject* object) {
    const std::string_view kind = element.name();
    for (pugi::xml_node child : element.children()) {
        const std::string_view name = child.name();
        if (name == "subviews") {
            for (pugi::xml_node subview : child.children()) {
                Ref<NSObject> view = make(subview);
                static_cast<NSView*>(object)->addSubview(static_cast<NSView*>(view.get()));
            }
        } else if (name == "view" && kind == "window") {
            Ref<NSObject> view = make(child);
            static_cast<NSWindow*>(object)->setContentView(static_cast<NSView*>(view.get()));
        } else if (name == "view") {
            Ref<NSObject> view = make(child);
            static_cast<NSViewController*>(object)->setViewFromInterfaceFile(static_cast<NSView*>(view.get()));
        } else if (name == "window") {
            Ref<NSObject> window = make(child);
            static_cast<NSWindowController*>(object)->setWindowFromInterfaceFile(static_cast<NSWindow*>(window.get()));
        } else if (name == "viewController") {
            // Recorded now and installed only at the end of build, after awakeFromNib.
            contentControllers_.emplace_back(element, make(child));
        } else if (name == "contentViewController") {
            // The scene attribute names the storyboard identifier from which the content
            // controller is made.
            Ref<NSObject> content = storyboard_->instantiateControllerWithIdentifier(child.attribute("scene").value());
            if (!content) document_.fail(child, "the scene could not be made");
            contentControllers_.emplace_back(element, content);
        }
    }
}

void InterfaceBuilder::placeOwnerView(pugi::xml_node owner) {
    ownerElement_ = owner;
    if (!owner_) document_.fail(owner, "the file has an owner and was loaded without one");
    // When the owner element names a class, the given owner must be of that class or a subclass.
    if (pugi::xml_attribute named = owner.attribute("class"); named && !owner_->isKindOfClass(NSClassFromString(named.value()))) {
        document_.fail(owner, std::string("the owner is a ") + object_getClassName(owner_) + ", not a " + named.value());
    }
    // The owner's view is made here and set through its "view" key right away, before any other
    // stage runs.
    if (pugi::xml_node view = owner.child("view")) setValue(view, owner_, make(view), "view");
}

// ---- step 1b: constraints -------------------------------------------------------------------

// Each <constraint> is installed on the view whose <constraints> hold it. The subviews it mentions
// stop translating their autoresizing masks (a value element can still turn it back on); the view
// at the top of the file's view tree keeps its frame, which its window or superview gives it.
void InterfaceBuilder::makeConstraints() {
    // A set, so that a view mentioned by several constraints is switched off only once.
    std::set<NSView*> placed;
    for (const Made& made : made_) {
        const pugi::xml_node constraints = made.element.child("constraints");
        if (!constraints) continue;
        NSView* holder = static_cast<NSView*>(made.object.get());
        for (pugi::xml_node element : constraints.children("constraint")) {
            const InterfaceConstraintElement c = InterfaceConstraintElement::read(document_, element);
            // An empty firstItem means the view holding the constraint; an empty secondItem gives
            // a constraint with no second item.
            NSView* first = c.firstItem.empty() ? holder : viewWithId(element, "firstItem");
            NSView* second = c.secondItem.empty() ? nullptr : viewWithId(element, "secondItem");
            Ref<NSLayoutConstraint> constraint = NSLayoutConstraint::constraintWithItem(
                first, c.firstAttribute, c.relation, second, c.secondAttribute, c.multiplier, c.constant);
            constraint->setPriority(c.priority);
            if (!c.identifier.empty()) constraint->setIdentifier(NSString(c.identifier));
            try {
                holder->addConstraint(constraint);
            } catch (const std::invalid_argument& e) {
                document_.fail(element, std::string("the constraint cannot be installed: ") + e.what());
            }
            // The constraint's id is recorded, so outlets in step two can refer to it.
            if (pugi::xml_attribute id = element.attribute("id")) ids_.emplace(id.value(), constraint.get());
            for (NSView* item : {first, second}) {
                // Only views made as subview elements stop translating their masks; the view at
                // the top of the tree keeps its frame-based placement.
                if (item && isSubviewElementObject(item)) placed.insert(item);
            }
        }
    }
    for (NSView* view : placed) view->setTranslatesAutoresizingMaskIntoConstraints(false);
}

NSView* InterfaceBuilder::viewWithId(pugi::xml_node element, const char* attribute) {
    NSObject* object = resolve(element, attribute);
    if (!object || !object->isKindOfClass(NSView::staticClass())) {
        document_.fail(element, std::string("the ") + attribute + " \"" + element.attribute(attribute).value() +
                                    "\" is no view");
    }
    return static_cast<NSView*>(object);
}

bool InterfaceBuilder::isSubviewElementObject(NSObject* object) const {
    for (const Made& made : made_) {
        // The object counts only when the element it was made from sits directly in a subviews
        // element.
        if (made.object.get() == object) return std::string_view(made.element.parent().name()) == "subviews";
    }
    return false;
}

// ---- step 2: properties, outlets, actions ---------------------------------------------------

void InterfaceBuilder::setProperties(const Made& made) {
    // Inset values go through a setter sent directly; all other values go through key-value
    // coding.
    for (const auto& [element, value] : made.values) {
        if (value.insets) {
            setEdgeInsets(element, made.object, *value.insets, value.key);
        } else {
            setValue(element, made.object, value.value, value.key);
        }
    }
}

void InterfaceBuilder::connectOutlets(pugi::xml_node element, NSObject* source) {
    for (pugi::xml_node outlet : element.children("outlet")) {
        // The destination is resolved by id, so an outlet to the first responder is set to nil.
        setValue(outlet, source, Ref<NSObject>(resolve(outlet, "destination")), outlet.attribute("property").value());
    }
}

void InterfaceBuilder::connectActions(pugi::xml_node element, NSObject* control) {
    static const SEL setTarget = sel_registerName("setTarget:");
    static const SEL setAction = sel_registerName("setAction:");
    for (pugi::xml_node connection : element.children("action")) {
        // The control must answer both setTarget: and setAction: before either is sent.
        if (!control->respondsToSelector(setTarget) || !control->respondsToSelector(setAction)) {
            document_.fail(connection, std::string("a ") + object_getClassName(control) + " has no target and action");
        }
        SEL action = sel_registerName(connection.attribute("selector").value());
        NSObject* target = resolve(connection, "target");
        // A nil target, as the first responder resolves to, is not checked for the action.
        if (target && !target->respondsToSelector(action)) {
            document_.fail(connection, std::string("the target, a ") + object_getClassName(target) + ", does not answer " +
                                           sel_getName(action));
        }
        try {
            objc::send<void>(control, setTarget, target);
            objc::send<void>(control, setAction, action);
        } catch (const objc::BadSend& e) {
            document_.fail(connection, std::string("the target and action cannot be set: ") + e.what());
        }
    }
}

void InterfaceBuilder::setValue(pugi::xml_node element, NSObject* object, const NSKeyValue& value, const NSString& key) {
    try {
        // Each kind of exception from key-value coding becomes a failure naming this element and
        // the key.
        NSSetValueForKey(object, value, key);
    } catch (const NSUnknownKeyException& e) {
        document_.fail(element, "unknown key \"" + key.UTF8String() + "\" of " + object_getClassName(object) + ": " + e.what());
    } catch (const NSInvalidValueException& e) {
        document_.fail(element, "bad value for the key \"" + key.UTF8String() + "\": " + e.what());
    } catch (const objc::BadSend& e) {
        document_.fail(element, "bad value for the key \"" + key.UTF8String() + "\": " + e.what());
    }
}

void InterfaceBuilder::setEdgeInsets(pugi::xml_node element, NSObject* object, const NSEdgeInsets& insets,
                                     const NSString& key) {
    // The setter is built from the key, so "contentInsets" gives "setContentInsets:".
    const SEL setter = sel_registerName(("set" + capitalized(key.UTF8String()) + ":").c_str());
    if (!object->respondsToSelector(setter)) {
        document_.fail(element, "unknown key \"" + key.UTF8String() + "\" of " + object_getClassName(object) +
                                    ": no setter " + sel_getName(setter));
    }
    try {
        objc::send<void>(object, setter, insets);
    } catch (const objc::BadSend& e) {
        document_.fail(element, "bad value for the key \"" + key.UTF8String() + "\": " + e.what());
    }
}

NSObject* InterfaceBuilder::resolve(pugi::xml_node element, const char* attribute) {
    const std::string_view id = element.attribute(attribute).value();
    if (id == InterfaceDocument::firstResponderId) return nullptr;
    // The owner id is special only in documents of the interface kind; in any other document it is
    // looked up among the ids like any other.
    if (id == InterfaceDocument::ownerId && document_.kind() == InterfaceDocument::Kind::interface) {
        if (!owner_) document_.fail(element, "the file refers to its owner and was loaded without one");
        return owner_;
    }
    auto found = ids_.find(id);
    // An id that names no object made in this scope is reported against the element that uses it.
    if (found == ids_.end()) document_.fail(element, "no object with the id \"" + std::string(id) + "\"");
    return found->second;
}
