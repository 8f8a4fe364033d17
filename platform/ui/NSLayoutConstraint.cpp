/*
 * Builds, checks, activates and describes layout constraints. constraintWithItem rejects a nil
 * first item, an unknown relation, an attribute pair that cannot be related and a non-finite
 * constant before it makes anything. Activation finds each constraint's nearest common ancestor
 * and installs it there through that view's addConstraint, while deactivation asks the installed
 * view to remove it. A change of constant or priority is told to the engine of the installed
 * view's tree and queues a layout pass. The description methods render the relation for errors and
 * logging.
 */
#include "platform/ui/NSLayoutConstraint.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/layout/Expression.h"
#include "platform/ui/LayoutAttribute.h"
#include "platform/ui/ViewLayoutEngine.h"
#include "platform/ui/NSView.h"

OBJC_CLASS_IMPLEMENTATION(NSLayoutConstraint);

namespace {

// For example "NSView:0x…", the class name followed by the address, as relationDescription prints
// items.
std::string describeItem(const NSView* view) {
    char address[32];
    std::snprintf(address, sizeof address, ":%p", static_cast<const void*>(view));
    return object_getClassName(view) + std::string(address);
}

// Rejects NaN and both infinities, naming the calling method in the message.
void requireFinite(CGFloat value, const char* what, const char* where) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument(std::string("NSLayoutConstraint::") + where + ": the " + what + " is not a finite number");
    }
}

void requirePriorityInRange(NSLayoutPriority priority) {
    // The test is negated so that a NaN priority, which fails every comparison, is also rejected.
    if (!(priority >= 1 && priority <= NSLayoutPriorityRequired)) {
        throw std::invalid_argument("NSLayoutConstraint::setPriority: " + layout::formatNumber(priority) +
                                    " is outside 1...1000");
    }
}

// Tells the engine of the tree the constraint is installed in about a change of it, and asks for a
// layout pass.
void tellEngine(NSLayoutConstraint* constraint, void (ViewLayoutEngine::*change)(NSLayoutConstraint*)) {
    // An inactive constraint has no tree, so nothing is told and no layout is asked for.
    Ref<NSView> holder = constraint->installedView();
    if (!holder) return;
    // A tree without an engine still gets the layout request.
    if (ViewLayoutEngine* engine = ViewLayoutEngine::engineOfTree(holder)) (engine->*change)(constraint);
    ViewLayoutEngine::treeNeedsLayout(holder);
}

}  // namespace

NSLayoutConstraint::NSLayoutConstraint() = default;

Ref<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(NSView* view1, NSLayoutAttribute attr1,
                                                               NSLayoutRelation relation, NSView* view2,
                                                               NSLayoutAttribute attr2, CGFloat multiplier, CGFloat c) {
    const char* where = "constraintWithItem";
    if (!view1) throw std::invalid_argument("NSLayoutConstraint::constraintWithItem: the first item is nil");
    if (relation != NSLayoutRelationLessThanOrEqual && relation != NSLayoutRelationEqual &&
        relation != NSLayoutRelationGreaterThanOrEqual) {
        throw std::invalid_argument("NSLayoutConstraint::constraintWithItem: " + std::to_string(relation) +
                                    " is no relation");
    }
    // A present reason means the pair is rejected; the message names the first item and attribute
    // and gives the reason.
    if (auto why = layout::whyAttributesCannotBeRelated(attr1, view2 != nullptr, attr2, multiplier)) {
        throw std::invalid_argument("NSLayoutConstraint::constraintWithItem: " + describeItem(view1) + "." +
                                    layout::attributeName(attr1) + ": " + *why);
    }
    requireFinite(c, "constant", where);
    // The new constraint is inactive and required, by the field defaults.
    auto constraint = make<NSLayoutConstraint>();
    constraint->firstItem_ = view1;
    constraint->firstAttribute_ = attr1;
    constraint->relation_ = relation;
    constraint->secondItem_ = view2;
    // Without a second item the passed attribute and multiplier are ignored: the attribute becomes
    // NotAnAttribute and the multiplier 1.
    constraint->secondAttribute_ = view2 ? attr2 : NSLayoutAttributeNotAnAttribute;
    constraint->multiplier_ = view2 ? multiplier : 1;
    constraint->constant_ = c;
    return constraint;
}

// Items are weak, so each of these answers nil once its view is gone.
Ref<NSView> NSLayoutConstraint::firstItem() const { return firstItem_.lock(); }
Ref<NSView> NSLayoutConstraint::secondItem() const { return secondItem_.lock(); }
Ref<NSView> NSLayoutConstraint::installedView() const { return installedView_.lock(); }

// ---- activation -----------------------------------------------------------------------------

Ref<NSView> NSLayoutConstraint::nearestCommonAncestor() const {
    Ref<NSView> first = firstItem();
    Ref<NSView> second = secondItem();
    // A vanished first item leaves no holder, and activation then throws.
    if (!first) return nullptr;
    // A one-item constraint is held by its own item.
    if (!second) return first;
    // Walks up from the first item; the first candidate that the second item descends from is the
    // nearest common ancestor, and reaching the top without one answers nil.
    for (Ref<NSView> candidate = first; candidate; candidate = candidate->superview()) {
        if (second->isDescendantOf(candidate)) return candidate;
    }
    return nullptr;
}

void NSLayoutConstraint::activateConstraints(const std::vector<Ref<NSLayoutConstraint>>& constraints) {
    // Two passes are made: every holder is found first, so a constraint without a common ancestor
    // throws before any constraint is installed.
    std::vector<Ref<NSView>> holders;
    for (const auto& constraint : constraints) {
        Ref<NSView> holder = constraint->nearestCommonAncestor();
        if (!holder) {
            throw std::invalid_argument("NSLayoutConstraint::activateConstraints: the items of \"" +
                                        constraint->relationDescription() + "\" have no common ancestor");
        }
        holders.push_back(holder);
    }
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        // A constraint already installed on its holder is skipped, so activating twice adds
        // nothing.
        if (constraints[i]->installedView() != holders[i]) holders[i]->addConstraint(constraints[i]);
    }
}

void NSLayoutConstraint::deactivateConstraints(const std::vector<Ref<NSLayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) constraint->setActive(false);
}

// Active means installed on some view that still exists.
bool NSLayoutConstraint::isActiveImpl() { return static_cast<bool>(installedView()); }

void NSLayoutConstraint::setActiveImpl(bool active) {
    if (active) {
        // Throws like activateConstraints when the items have no common ancestor.
        activateConstraints({Ref<NSLayoutConstraint>(this)});
    } else if (Ref<NSView> holder = installedView()) {
        // Deactivating an inactive constraint does nothing.
        holder->removeConstraint(this);
    }
}

// Held weakly, like the items.
void NSLayoutConstraint::setInstalledView(NSView* view) { installedView_ = view; }

// ---- values ---------------------------------------------------------------------------------

CGFloat NSLayoutConstraint::constantImpl() { return constant_; }

void NSLayoutConstraint::setConstantImpl(CGFloat c) {
    requireFinite(c, "constant", "setConstant");
    // An unchanged value reaches neither the engine nor layout.
    if (c == constant_) return;
    constant_ = c;
    tellEngine(this, &ViewLayoutEngine::constantDidChange);
}

NSLayoutPriority NSLayoutConstraint::priorityImpl() { return priority_; }

void NSLayoutConstraint::setPriorityImpl(NSLayoutPriority priority) {
    requirePriorityInRange(priority);
    // Same early return as setConstant, after the range check.
    if (priority == priority_) return;
    priority_ = priority;
    tellEngine(this, &ViewLayoutEngine::priorityDidChange);
}

NSString NSLayoutConstraint::identifierImpl() { return identifier_; }
void NSLayoutConstraint::setIdentifierImpl(NSString identifier) { identifier_ = std::move(identifier); }

// ---- descriptions ---------------------------------------------------------------------------

std::string NSLayoutConstraint::relationDescription() const {
    std::string text;
    // A set identifier prefixes the text, as in "title: …".
    if (!identifier_.isEmpty()) text = identifier_.UTF8String() + ": ";
    Ref<NSView> first = firstItem();
    // A vanished item is printed as "(gone)".
    text += (first ? describeItem(first) : std::string("(gone)")) + "." + layout::attributeName(firstAttribute_) + " " +
            layout::relationSymbol(relation_) + " ";
    Ref<NSView> second = secondItem();
    // The second side is printed while either the view or a recorded second attribute remains. For
    // example, multiplier 2 and constant -8 give "2 * NSView:0x….width - 8", and a constant of 0
    // prints nothing.
    const bool hasSecond = static_cast<bool>(second) || secondAttribute_ != NSLayoutAttributeNotAnAttribute;
    if (hasSecond) {
        if (multiplier_ != 1) text += layout::formatNumber(multiplier_) + " * ";
        text += (second ? describeItem(second) : std::string("(gone)")) + "." + layout::attributeName(secondAttribute_);
        if (constant_ > 0) text += " + " + layout::formatNumber(constant_);
        if (constant_ < 0) text += " - " + layout::formatNumber(-constant_);
    } else {
        // The one-item form prints only the constant, as in "NSView:0x….width >= 40".
        text += layout::formatNumber(constant_);
    }
    // The priority appears only below required.
    if (priority_ < NSLayoutPriorityRequired) text += " (priority " + layout::formatNumber(priority_) + ")";
    return text;
}

std::string NSLayoutConstraint::descriptionImpl() {
    char address[32];
    // The address sits between ": " and a space, as in "<NSLayoutConstraint: 0x… …>".
    std::snprintf(address, sizeof address, ": %p ", static_cast<const void*>(this));
    return "<NSLayoutConstraint" + std::string(address) + relationDescription() + ">";
}
