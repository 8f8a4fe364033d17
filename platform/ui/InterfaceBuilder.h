#pragma once

// Makes the objects of one scope of an interface file — a storyboard scene, a storyboard's
// <application> element, a view controller's own file — in four steps:
//   1. each object element, parents before children: the object of its class, default-
//      constructed, then sent initWithContentRect:styleMask:backing:defer: (windows) or
//      initWithCoder: with the element's values (any other object that answers it); subviews,
//      content views, a controller's view and window, and content view controllers are put in
//      place as they are made; then the views' constraints, installed;
//   2. once every object exists: the properties of every object by key, then the outlets, then
//      the actions;
//   3. awakeFromNib to every object that answers it (the owner included);
//   4. content view controllers become their windows' content.
// Failures throw InterfaceFileError at the element concerned.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/InterfaceValueReader.h"

class NSStoryboard;
class NSView;

class InterfaceBuilder {
public:
    // `storyboard` (nil for a view controller's own file) makes the scenes referred to and is
    // given to the controllers made; `owner` stands for the <owner> element.
    InterfaceBuilder(const InterfaceDocument& document, NSStoryboard* storyboard, NSObject* owner);

    // Makes the objects of `scope` and answers those made for its object elements, in order.
    std::vector<Ref<NSObject>> build(pugi::xml_node scope);

    Ref<NSObject> objectWithId(std::string_view id) const;
    Ref<NSObject> objectForElement(pugi::xml_node element) const;

    // Keeps `objects` (except the keeper itself) alive as long as `keeper` lives: the objects of a
    // scene that nothing else holds belong to its controller.
    static void keepAlive(NSObject* keeper, const std::vector<Ref<NSObject>>& objects);

private:
    struct Made {
        pugi::xml_node element;
        Ref<NSObject> object;
        std::vector<std::pair<pugi::xml_node, InterfaceValue>> values;
    };

    Ref<NSObject> make(pugi::xml_node element);
    void initialize(const Made& made);
    void placeChildren(pugi::xml_node element, NSObject* object);
    void placeOwnerView(pugi::xml_node owner);
    void makeConstraints();
    // The object an item attribute of a <constraint> names, which must be a view.
    NSView* viewWithId(pugi::xml_node element, const char* attribute);
    // Whether the object was made from a <view> inside <subviews>.
    bool isSubviewElementObject(NSObject* object) const;
    void setProperties(const Made& made);
    void connectOutlets(pugi::xml_node element, NSObject* source);
    void connectActions(pugi::xml_node element, NSObject* control);
    void setValue(pugi::xml_node element, NSObject* object, const NSKeyValue& value, const NSString& key);
    void setEdgeInsets(pugi::xml_node element, NSObject* object, const NSEdgeInsets& insets, const NSString& key);
    // The object an id attribute names: an object of the scope, the owner, or nil for the first
    // responder.
    NSObject* resolve(pugi::xml_node element, const char* attribute);

    const InterfaceDocument& document_;
    InterfaceValueReader reader_;
    NSStoryboard* storyboard_;
    NSObject* owner_;
    pugi::xml_node ownerElement_;
    std::vector<Made> made_;
    std::map<std::string, NSObject*, std::less<>> ids_;
    // Window controller elements and the content view controllers made for them.
    std::vector<std::pair<pugi::xml_node, Ref<NSObject>>> contentControllers_;
};
