// NSView's part in constraint-based layout: installed constraints, content priorities and
// intrinsic sizes, updateConstraints and fittingSize. ViewLayoutEngine does the layout.

#include <algorithm>
#include <stdexcept>

#include "platform/ui/ViewConstraintState.h"
#include "platform/ui/ViewLayoutEngine.h"
#include "platform/ui/NSView.h"

namespace {

// Shared empty list that constraints() returns for a view without constraint state, so it can hand
// back a reference without creating any state.
const std::vector<Ref<NSLayoutConstraint>> kNoConstraints;

// Written as a negated range test so NaN fails too, since every comparison with NaN is false; 1
// and NSLayoutPriorityRequired themselves pass.
void requirePriorityInRange(NSLayoutPriority priority, const char* where) {
    if (!(priority >= 1 && priority <= NSLayoutPriorityRequired)) {
        throw std::invalid_argument(std::string("NSView::") + where + ": " + layout::formatNumber(priority) +
                                    " is outside 1...1000");
    }
}

}  // namespace

// State is created only by setters and by installing; the getters read constraintState() and fall
// back to defaults, so reading never allocates.
ViewConstraintState& NSView::makeConstraintState() {
    if (!constraintState_) constraintState_ = std::make_unique<ViewConstraintState>();
    return *constraintState_;
}

bool NSView::translatesAutoresizingMaskIntoConstraintsImpl() { return translatesAutoresizingMaskIntoConstraints_; }

void NSView::setTranslatesAutoresizingMaskIntoConstraintsImpl(bool translates) {
    // An unchanged value returns early, so neither the engine nor the tree's layout is disturbed.
    if (translates == translatesAutoresizingMaskIntoConstraints_) return;
    translatesAutoresizingMaskIntoConstraints_ = translates;
    // The engine is told only when the tree already has one; the tree is marked for layout either
    // way.
    if (ViewLayoutEngine* engine = ViewLayoutEngine::engineOfTree(this)) engine->translatesAutoresizingMaskDidChange(this);
    ViewLayoutEngine::treeNeedsLayout(this);
}

// ---- installed constraints ------------------------------------------------------------------

const std::vector<Ref<NSLayoutConstraint>>& NSView::constraints() const {
    return constraintState_ ? constraintState_->constraints : kNoConstraints;
}

void NSView::addConstraintImpl(NSLayoutConstraint* constraint) {
    if (!constraint) return;
    Ref<NSView> first = constraint->firstItem();
    Ref<NSView> second = constraint->secondItem();
    // A constraint that names a second attribute but has no second view is rejected. A missing
    // second item with NSLayoutAttributeNotAnAttribute is a constant-only constraint and passes.
    const bool secondGone = !second && constraint->secondAttribute() != NSLayoutAttributeNotAnAttribute;
    if (!first || secondGone || !first->isDescendantOf(this) || (second && !second->isDescendantOf(this))) {
        throw std::invalid_argument("NSView::addConstraint: \"" + constraint->relationDescription() +
                                    "\" mentions a view that is not " + description() + " or below it");
    }
    // The extra reference keeps the constraint alive while it is removed from its previous view,
    // which may drop that view's hold on it.
    Ref<NSLayoutConstraint> keep(constraint);
    if (Ref<NSView> previous = constraint->installedView()) {
        // Already installed here: adding it again neither duplicates it in the list nor notifies
        // the engine a second time.
        if (previous.get() == this) return;
        previous->removeConstraint(constraint);
    }
    makeConstraintState().constraints.push_back(keep);
    constraint->setInstalledView(this);
    ViewLayoutEngine::constraintWasInstalled(this, constraint);
}

void NSView::addConstraints(const std::vector<Ref<NSLayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) addConstraint(constraint);
}

void NSView::removeConstraintImpl(NSLayoutConstraint* constraint) {
    if (!constraint || !constraintState_) return;
    // Held for the same reason as in addConstraint: erasing it may drop the last other reference
    // before the engine is told.
    Ref<NSLayoutConstraint> keep(constraint);
    // std::erase returns how many were removed. Zero means the constraint is installed elsewhere
    // or nowhere, and its installed view is left untouched.
    if (std::erase(constraintState_->constraints, keep) == 0) return;
    constraint->setInstalledView(nullptr);
    ViewLayoutEngine::constraintWasUninstalled(this, constraint);
}

void NSView::removeConstraints(const std::vector<Ref<NSLayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints) removeConstraint(constraint);
}

// ---- intrinsic size and content priorities --------------------------------------------------

NSSize NSView::intrinsicContentSizeImpl() { return NSMakeSize(NSViewNoIntrinsicMetric, NSViewNoIntrinsicMetric); }

void NSView::invalidateIntrinsicContentSizeImpl() {
    ViewLayoutEngine* engine = ViewLayoutEngine::engineOfTree(this);
    // A view outside any engine, or not yet involved in its layout, has no cached intrinsic size
    // to invalidate.
    if (!engine || !engine->involves(this)) return;
    engine->intrinsicContentSizeDidChange(this);
    ViewLayoutEngine::treeNeedsLayout(this);
}

NSLayoutPriority NSView::contentHuggingPriorityForOrientationImpl(NSLayoutConstraintOrientation orientation) {
    const ViewConstraintState* state = constraintState();
    // Index 0 is horizontal and 1 vertical; without state the answers are
    // NSLayoutPriorityDefaultLow here and NSLayoutPriorityDefaultHigh for compression resistance.
    return state ? state->hugging[orientation == NSLayoutConstraintOrientationVertical] : NSLayoutPriorityDefaultLow;
}

void NSView::setContentHuggingPriorityImpl(NSLayoutPriority priority, NSLayoutConstraintOrientation orientation) {
    requirePriorityInRange(priority, "setContentHuggingPriority");
    makeConstraintState().hugging[orientation == NSLayoutConstraintOrientationVertical] = priority;
    // The priorities go into the constraints built from the intrinsic size, so a change goes
    // through the dispatched invalidate, which subclasses may override.
    invalidateIntrinsicContentSize();
}

NSLayoutPriority NSView::contentCompressionResistancePriorityForOrientationImpl(NSLayoutConstraintOrientation orientation) {
    const ViewConstraintState* state = constraintState();
    return state ? state->compressionResistance[orientation == NSLayoutConstraintOrientationVertical]
                 : NSLayoutPriorityDefaultHigh;
}

void NSView::setContentCompressionResistancePriorityImpl(NSLayoutPriority priority,
                                                         NSLayoutConstraintOrientation orientation) {
    requirePriorityInRange(priority, "setContentCompressionResistancePriority");
    makeConstraintState().compressionResistance[orientation == NSLayoutConstraintOrientationVertical] = priority;
    invalidateIntrinsicContentSize();
}

CGFloat NSView::baselineOffsetFromBottomImpl() { return 0; }
CGFloat NSView::firstBaselineOffsetFromTopImpl() { return 0; }

// ---- updating constraints and measuring -----------------------------------------------------

bool NSView::needsUpdateConstraintsImpl() {
    const ViewConstraintState* state = constraintState();
    return state && state->needsUpdateConstraints;
}

void NSView::setNeedsUpdateConstraintsImpl(bool needed) {
    // Clearing neither creates state nor notifies the engine. Setting does both, so the next
    // layout pass calls updateConstraints.
    if (!needed) {
        if (constraintState_) constraintState_->needsUpdateConstraints = false;
        return;
    }
    makeConstraintState().needsUpdateConstraints = true;
    ViewLayoutEngine::needsUpdateConstraintsWasSet(this);
}

void NSView::updateConstraintsImpl() {}

NSSize NSView::fittingSize() { return ViewLayoutEngine::fittingSizeOf(this); }
