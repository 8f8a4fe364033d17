/*
 * Reads one <constraint> element into an InterfaceConstraintElement, refusing it through
 * InterfaceDocument::fail at the first problem found: an attribute outside kAttributes, a missing
 * or unknown layout attribute or relation, a number that cannot be read, a priority outside
 * 1…1000, or attributes that layout::whyAttributesCannotBeRelated rejects. Absent optional
 * attributes keep the struct's defaults or the ones set here, and nothing is made.
 */
#include "platform/ui/InterfaceConstraintElement.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/ui/LayoutAttribute.h"
#include "platform/ui/InterfaceValueReader.h"

namespace {

// Every attribute a constraint may carry; read refuses any other, so a misspelt name fails instead
// of being ignored.
constexpr std::array<std::string_view, 10> kAttributes{"id",         "firstItem", "firstAttribute", "relation",
                                                       "secondItem", "secondAttribute", "multiplier", "constant",
                                                       "priority",   "identifier"};

NSLayoutAttribute attributeNamed(const InterfaceDocument& document, pugi::xml_node element, const char* name) {
    const char* text = element.attribute(name).value();
    // A name that layout does not know and a name it maps to NSLayoutAttributeNotAnAttribute are
    // both refused, so the answer is always a real attribute; fail does not return.
    if (auto attribute = layout::attributeFromName(text); attribute && *attribute != NSLayoutAttributeNotAnAttribute) {
        return *attribute;
    }
    document.fail(element, std::string("bad value: ") + name + "=\"" + text +
                               "\" is none of left, right, top, bottom, leading, trailing, width, height, centerX, "
                               "centerY, baseline, lastBaseline, firstBaseline");
}

}  // namespace

InterfaceConstraintElement InterfaceConstraintElement::read(const InterfaceDocument& document, pugi::xml_node element) {
    for (pugi::xml_attribute attribute : element.attributes()) {
        if (std::find(kAttributes.begin(), kAttributes.end(), attribute.name()) == kAttributes.end()) {
            document.fail(element, std::string("unknown attribute ") + attribute.name() + " of a constraint");
        }
    }
    InterfaceConstraintElement c;
    c.firstItem = element.attribute("firstItem").value();
    if (!element.attribute("firstAttribute")) document.fail(element, "the attribute firstAttribute is missing");
    c.firstAttribute = attributeNamed(document, element, "firstAttribute");
    if (pugi::xml_attribute relation = element.attribute("relation")) {
        auto known = layout::relationFromName(relation.value());
        if (!known) {
            document.fail(element, std::string("bad value: relation=\"") + relation.value() +
                                       "\" is none of equal, lessThanOrEqual, greaterThanOrEqual");
        }
        c.relation = *known;
    }
    c.secondItem = element.attribute("secondItem").value();
    if (element.attribute("secondAttribute")) {
        if (c.secondItem.empty()) document.fail(element, "a secondAttribute needs a secondItem");
        c.secondAttribute = attributeNamed(document, element, "secondAttribute");
    } else if (!c.secondItem.empty()) {
        // Without secondAttribute the second item is related by the same attribute:
        // firstAttribute="leading" with secondItem="root" gives root's leading.
        c.secondAttribute = c.firstAttribute;
    }
    const InterfaceValueReader numbers(document);
    c.multiplier = numbers.optionalNumber(element, "multiplier").value_or(1);
    c.constant = numbers.optionalNumber(element, "constant").value_or(0);
    // The priority is read as a double and range-checked before narrowing, so 0 or 1001 fail
    // instead of being converted; an absent priority is required.
    const double priority = numbers.optionalNumber(element, "priority").value_or(NSLayoutPriorityRequired);
    if (priority < 1 || priority > NSLayoutPriorityRequired) {
        document.fail(element, "bad value: the priority lies outside 1…1000");
    }
    c.priority = static_cast<NSLayoutPriority>(priority);
    c.identifier = element.attribute("identifier").value();
    // Checked last, once every field holds its final value, defaults included.
    if (auto why = layout::whyAttributesCannotBeRelated(c.firstAttribute, !c.secondItem.empty(), c.secondAttribute,
                                                        c.multiplier)) {
        document.fail(element, "bad constraint: " + *why);
    }
    return c;
}
