/*
 * Lays out view trees by constraints through a linear solver. Free functions called as views
 * change keep each root's ViewConstraintState current: they set flags, feed the root's engine, or
 * drop it when the tree changes shape. layoutTreeOf later makes an engine when needed, then runs
 * solve and applyFrames. An engine maps each view to a Participant (its variables and own
 * constraints) and each NSLayoutConstraint to an Entry. Refused constraints are reported on stderr
 * and kept as broken for later retries, and frame and intrinsic-size changes wait, marked stale,
 * for the next solve.
 */
#include "platform/ui/ViewLayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/AutoresizingConstraints.h"
#include "platform/ui/LayoutAttribute.h"
#include "platform/ui/ViewConstraintState.h"
#include "platform/ui/NSApplication.h"

namespace {

// Frames set by an engine now; nested because a window resized by its content sets frames too.
int applyingFrames = 0;

// Counts itself into applyingFrames for its lifetime, so isApplyingFrames stays true through a
// whole applyFrames, an early return included, and through nested ones.
class ApplyingFrames {
public:
    ApplyingFrames() { ++applyingFrames; }
    ~ApplyingFrames() { --applyingFrames; }
    ApplyingFrames(const ApplyingFrames&) = delete;
    ApplyingFrames& operator=(const ApplyingFrames&) = delete;
};

// A changed constant is an edit variable held above every priority a constraint can have, so that
// only required constraints can move it, and then only when the new constant conflicts with them.
const layout::Strength kConstantStrength(std::nextafter(layout::Strength::kRequiredPriority, 0.0));

// A size the solver finds equal to the current one, give or take its rounding.
constexpr CGFloat kSizeTolerance = 1e-6;

// Priorities become strengths clamped to [1, required]: a priority of 0 is entered as 1, and any
// value above the required one is entered as required.
layout::Strength strengthFor(NSLayoutPriority priority) {
    return layout::Strength(std::clamp<double>(priority, 1.0, layout::Strength::kRequiredPriority));
}

layout::Relation relationFor(NSLayoutRelation relation) {
    switch (relation) {
        case NSLayoutRelationLessThanOrEqual: return layout::Relation::lessOrEqual;
        case NSLayoutRelationGreaterThanOrEqual: return layout::Relation::greaterOrEqual;
        case NSLayoutRelationEqual: break;
    }
    return layout::Relation::equal;
}

std::string describeView(const NSView* view) {
    char address[32];
    std::snprintf(address, sizeof address, ":%p", static_cast<const void*>(view));
    return object_getClassName(view) + std::string(address);
}

// Solver results carry the rounding of the pivots; values that are whole numbers but for it are
// made whole, so that frames read as they were meant.
CGFloat tidy(double value) {
    // Example: 99.99999999995 is within 1e-9 of 100 and becomes 100, while 100.5 stays as it is.
    const double whole = std::round(value);
    return std::fabs(value - whole) < 1e-9 ? whole : value;
}

bool sameSize(NSSize a, NSSize b) {
    return std::fabs(a.width - b.width) < kSizeTolerance && std::fabs(a.height - b.height) < kSizeTolerance;
}

// The views of the tree below `view`, `view` first, parents before children.
std::vector<NSView*> subtreeOf(NSView* view) {
    // Breadth first, with the vector doubling as the queue. It is indexed because push_back may
    // reallocate and would break an iterator.
    std::vector<NSView*> views{view};
    for (std::size_t i = 0; i < views.size(); ++i) {
        for (const auto& sub : views[i]->subviews()) views.push_back(sub.get());
    }
    return views;
}

bool treeHoldsConstraints(NSView* root) {
    for (NSView* view : subtreeOf(root)) {
        if (!view->constraints().empty()) return true;
    }
    return false;
}

// True when either item of the constraint lies in the subtree of view; a constraint without a
// second item is judged by its first alone.
bool mentionsSubtreeOf(NSLayoutConstraint* constraint, NSView* view) {
    Ref<NSView> first = constraint->firstItem();
    Ref<NSView> second = constraint->secondItem();
    return (first && first->isDescendantOf(view)) || (second && second->isDescendantOf(view));
}

// Names the broken constraint and any required constraints it conflicts with; with no conflicts
// given, the constraint cannot hold on its own.
void report(const layout::UnsatisfiableConstraint& error, const std::string& broken) {
    std::string message = "NSLayoutConstraint: unable to satisfy \"" + broken + "\"";
    const auto& conflicts = error.conflicts();
    if (conflicts.empty()) {
        message += ", which can never hold";
    } else {
        message += " together with the required constraint";
        if (conflicts.size() > 1) message += 's';
        for (std::size_t i = 0; i < conflicts.size(); ++i) {
            message += (i == 0 ? " \"" : ", \"") + conflicts[i].description() + "\"";
        }
    }
    message += "; it is broken: left out of the layout until a constraint is removed or changed\n";
    std::fputs(message.c_str(), stderr);
}

// A window's content view sizes the window. Another root that translates its autoresizing mask
// keeps its frame size as required constraints, and any other root holds its size only weakly.
ViewLayoutEngine::RootSizing sizingFor(NSView* root) {
    Ref<NSWindow> window = root->window();
    if (window && window->contentView() == root) return ViewLayoutEngine::RootSizing::window;
    return root->translatesAutoresizingMaskIntoConstraints() ? ViewLayoutEngine::RootSizing::frame
                                                             : ViewLayoutEngine::RootSizing::free;
}

// Clearing the tree flag first lets an updateConstraints call ask again, through
// needsUpdateConstraintsWasSet, for a later pass.
void updateConstraintsOfTree(NSView* root, ViewConstraintState& rootState) {
    rootState.treeNeedsUpdateConstraints = false;
    const std::vector<NSView*> views = subtreeOf(root);
    // Children first: a view's updateConstraints may rely on its subviews' constraints.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        ViewConstraintState* state = (*it)->constraintState();
        // The view's own flag is cleared before the call, so a request made inside
        // updateConstraints stays set.
        if (!state || !state->needsUpdateConstraints) continue;
        state->needsUpdateConstraints = false;
        (*it)->updateConstraints();
    }
}

}  // namespace

// ---- the layout of a tree -------------------------------------------------------------------

NSView* ViewLayoutEngine::rootOf(NSView* view) {
    NSView* root = view;
    for (Ref<NSView> up = view->superview(); up; up = up->superview()) root = up.get();
    return root;
}

ViewLayoutEngine* ViewLayoutEngine::engineOfTree(NSView* view) {
    ViewConstraintState* state = rootOf(view)->constraintState();
    return state ? state->engine.get() : nullptr;
}

void ViewLayoutEngine::treeNeedsLayout(NSView* view) { rootOf(view)->setNeedsLayout(true); }

bool ViewLayoutEngine::isApplyingFrames() { return applyingFrames > 0; }

// An engine made for another kind of root sizing, such as for a view that has since become a
// window's content view, is thrown away and rebuilt.
void ViewLayoutEngine::layoutTreeOf(NSView* view) {
    NSView* root = rootOf(view);
    ViewConstraintState* state = root->constraintState();
    if (!state) return;
    if (state->treeNeedsUpdateConstraints) updateConstraintsOfTree(root, *state);
    const RootSizing sizing = sizingFor(root);
    if (state->engine && state->engine->sizing_ != sizing) state->engine = nullptr;
    if (!state->engine) {
        // The flag spares the tree walk. When the walk finds nothing, the flag is cleared, so
        // later passes return at once until a constraint is installed.
        if (!state->treeMayHaveConstraints) return;
        if (!treeHoldsConstraints(root)) {
            state->treeMayHaveConstraints = false;
            return;
        }
        state->engine = std::make_shared<ViewLayoutEngine>(root, sizing);
    }
    // This local reference keeps the engine alive while applyFrames runs view code that may drop
    // it from state.
    std::shared_ptr<ViewLayoutEngine> engine = state->engine;
    if (engine->solve()) engine->applyFrames();
}

// Uses a throwaway engine whose root size is pulled toward zero, giving the smallest size the
// constraints and the view's intrinsic size allow.
NSSize ViewLayoutEngine::fittingSizeOf(NSView* view) {
    ViewLayoutEngine engine(view, RootSizing::fitting);
    engine.solve();
    return engine.rootSize();
}

// ---- changes of a tree ----------------------------------------------------------------------

void ViewLayoutEngine::constraintWasInstalled(NSView* holder, NSLayoutConstraint* constraint) {
    // A live engine takes the constraint at once; without one, the flag makes the next layout pass
    // build it.
    NSView* root = rootOf(holder);
    ViewConstraintState& state = root->makeConstraintState();
    state.treeMayHaveConstraints = true;
    if (state.engine) state.engine->addConstraint(constraint);
    root->setNeedsLayout(true);
}

void ViewLayoutEngine::constraintWasUninstalled(NSView* holder, NSLayoutConstraint* constraint) {
    if (ViewLayoutEngine* engine = engineOfTree(holder)) engine->removeConstraint(constraint);
    treeNeedsLayout(holder);
}

// The inserted view was a root until now, so its state may hold an engine and tree flags. Both
// that engine and the new root's engine are dropped, since neither tree is as it was. The flags
// move up to the new root.
void ViewLayoutEngine::subtreeWasInserted(NSView* view) {
    ViewConstraintState* moved = view->constraintState();
    if (!moved) return;
    const bool hadEngine = static_cast<bool>(moved->engine);
    if (moved->engine) {
        moved->engine->invalidate();
        moved->engine = nullptr;
    }
    if (!hadEngine && !moved->treeMayHaveConstraints && !moved->treeNeedsUpdateConstraints) return;
    NSView* root = rootOf(view);
    ViewConstraintState& state = root->makeConstraintState();
    if (state.engine) {
        state.engine->invalidate();
        state.engine = nullptr;
    }
    state.treeMayHaveConstraints = state.treeMayHaveConstraints || hadEngine || moved->treeMayHaveConstraints;
    state.treeNeedsUpdateConstraints = state.treeNeedsUpdateConstraints || moved->treeNeedsUpdateConstraints;
    moved->treeMayHaveConstraints = false;
    moved->treeNeedsUpdateConstraints = false;
    root->setNeedsLayout(true);
}

// Before the subtree leaves, constraints held by its ancestors that name any of its views are
// removed, since their items will no longer share a tree.
void ViewLayoutEngine::subtreeWillBeRemoved(NSView* view) {
    for (Ref<NSView> above = view->superview(); above; above = above->superview()) {
        const std::vector<Ref<NSLayoutConstraint>> held = above->constraints();
        for (const auto& constraint : held) {
            if (mentionsSubtreeOf(constraint, view)) above->removeConstraint(constraint);
        }
    }
    NSView* root = rootOf(view);
    ViewConstraintState* rootState = root->constraintState();
    if (!rootState) return;
    const std::vector<NSView*> leaving = subtreeOf(view);
    bool holdsConstraints = false;
    bool takesPart = false;
    for (NSView* v : leaving) {
        holdsConstraints = holdsConstraints || !v->constraints().empty();
        takesPart = takesPart || (rootState->engine && rootState->engine->involves(v));
    }
    if (takesPart || (holdsConstraints && rootState->engine)) {
        rootState->engine->invalidate();
        rootState->engine = nullptr;
        root->setNeedsLayout(true);
    }
    // The leaving view becomes a root with flags of its own: treeMayHaveConstraints when it holds
    // any, and the old root's pending updateConstraints request, which may have come from inside
    // the subtree.
    if (holdsConstraints || rootState->treeNeedsUpdateConstraints) {
        ViewConstraintState& own = view->makeConstraintState();
        own.treeMayHaveConstraints = holdsConstraints;
        own.treeNeedsUpdateConstraints = rootState->treeNeedsUpdateConstraints;
    }
}

void ViewLayoutEngine::needsUpdateConstraintsWasSet(NSView* view) {
    NSView* root = rootOf(view);
    root->makeConstraintState().treeNeedsUpdateConstraints = true;
    root->setNeedsLayout(true);
}

// ---- making the engine ----------------------------------------------------------------------

ViewLayoutEngine::ViewLayoutEngine(NSView* root, RootSizing sizing)
    : root_(root),
      sizing_(sizing),
      rightToLeft_(NSApp()->userInterfaceLayoutDirection() == NSUserInterfaceLayoutDirectionRightToLeft) {
    // makeRoot comes first, so the root's participant exists and its two origin constraints are
    // own[0] and own[1], which removeOwnConstraintsAfterOrigin relies on.
    makeRoot();
    for (NSView* view : subtreeOf(root)) {
        const std::vector<Ref<NSLayoutConstraint>> held = view->constraints();
        for (const auto& constraint : held) addConstraint(constraint);
    }
}

ViewLayoutEngine::~ViewLayoutEngine() = default;

// Makes participants on demand, ancestors first by recursing up to root_. participants_ therefore
// lists parents before children, and applyFrames sets a parent's frame before its children's. The
// view must lie in root_'s tree.
ViewLayoutEngine::Participant& ViewLayoutEngine::participantFor(NSView* view) {
    if (auto found = participantOf_.find(view); found != participantOf_.end()) return *found->second;
    Participant* parent = view == root_ ? nullptr : &participantFor(view->superview().get());
    const std::string item = describeView(view);
    auto participant = std::make_unique<Participant>(Participant{view, view == root_ ? nullptr : Ref<NSView>(view), parent,
                                                                 item, ViewLayoutVariables(item)});
    Participant& made = *participant;
    participants_.push_back(std::move(participant));
    participantOf_.emplace(view, &made);
    if (parent) {
        // Only non-root participants read this flag and get autoresizing or intrinsic constraints
        // here; makeRoot handles the root's size.
        made.translates = view->translatesAutoresizingMaskIntoConstraints();
        makeOwnConstraints(made);
    }
    return made;
}

void ViewLayoutEngine::makeRoot() {
    Participant& root = participantFor(root_);
    const ViewLayoutVariables& v = root.variables;
    addOwnConstraint(root, (v.left == 0).withDescription(root.item + ".left == 0 (the root of the layout)"));
    addOwnConstraint(root, (v.top == 0).withDescription(root.item + ".top == 0 (the root of the layout)"));
    switch (sizing_) {
        case RootSizing::window:
        case RootSizing::free: {
            // A content view holds its size at the window's stay-put priority, a free root at the
            // fitting-size compression priority; stronger constraints can resize either.
            const layout::Strength hold(sizing_ == RootSizing::window ? NSLayoutPriorityWindowSizeStayPut
                                                                     : NSLayoutPriorityFittingSizeCompression);
            solver_.addEditVariable(v.width, hold);
            solver_.addEditVariable(v.height, hold);
            holdRootSize(root_->frame().size);
            break;
        }
        case RootSizing::fitting:
            // The size is suggested as zero below, so it shrinks until constraints or the root's
            // own intrinsic size stop it.
            solver_.addEditVariable(v.width, layout::Strength(NSLayoutPriorityFittingSizeCompression));
            solver_.addEditVariable(v.height, layout::Strength(NSLayoutPriorityFittingSizeCompression));
            holdRootSize(CGSizeZero);
            makeIntrinsicConstraints(root);
            break;
        case RootSizing::frame: holdRootSize(root_->frame().size); break;
    }
}

// frameDidChange compares against rootSizeHeld_. For frame sizing, the previous width and height
// constraints are swapped for new ones; other sizings only get a suggestion.
void ViewLayoutEngine::holdRootSize(NSSize size) {
    rootSizeHeld_ = size;
    Participant& root = *participantOf_.at(root_);
    const ViewLayoutVariables& v = root.variables;
    if (sizing_ != RootSizing::frame) {
        solver_.suggestValue(v.width, size.width);
        solver_.suggestValue(v.height, size.height);
        return;
    }
    removeOwnConstraintsAfterOrigin(root);
    const std::string why = " (the frame of a view without superview)";
    addOwnConstraint(root, (v.width == size.width).withDescription(root.item + ".width == " +
                                                                    layout::formatNumber(size.width) + why));
    addOwnConstraint(root, (v.height == size.height).withDescription(root.item + ".height == " +
                                                                      layout::formatNumber(size.height) + why));
}

// ---- the participants' own constraints ------------------------------------------------------

void ViewLayoutEngine::addOwnConstraint(Participant& participant, const layout::Constraint& constraint) {
    // A refused constraint is reported and not kept in own, so it is never removed later.
    try {
        solver_.addConstraint(constraint);
        participant.own.push_back(constraint);
    } catch (const layout::UnsatisfiableConstraint& error) {
        report(error, constraint.description());
    }
}

void ViewLayoutEngine::removeOwnConstraints(Participant& participant) {
    for (const layout::Constraint& constraint : participant.own) solver_.removeConstraint(constraint);
    participant.own.clear();
}

// Keeps the two origin constraints, own[0] and own[1], and removes the rest.
void ViewLayoutEngine::removeOwnConstraintsAfterOrigin(Participant& root) {
    constexpr std::size_t kOrigin = 2;
    for (std::size_t i = kOrigin; i < root.own.size(); ++i) solver_.removeConstraint(root.own[i]);
    if (root.own.size() > kOrigin) root.own.erase(root.own.begin() + kOrigin, root.own.end());
}

void ViewLayoutEngine::makeOwnConstraints(Participant& participant) {
    if (participant.translates) {
        const Participant& parent = *participant.parent;
        for (const layout::Constraint& constraint :
             autoresizingConstraints(participant.view, participant.variables, parent.variables, participant.item)) {
            addOwnConstraint(participant, constraint);
        }
    } else {
        makeIntrinsicConstraints(participant);
    }
}

// Each axis gets size <= intrinsic at the hugging priority and size >= intrinsic at the
// compression resistance priority. Example: width 80 with hugging 250 and resistance 750 grows
// past 80 more readily than it shrinks. A negative value adds nothing on that axis, but its
// priorities are still recorded.
void ViewLayoutEngine::makeIntrinsicConstraints(Participant& participant) {
    NSView* view = participant.view;
    participant.intrinsic = view->intrinsicContentSize();
    const CGFloat intrinsic[2] = {participant.intrinsic.width, participant.intrinsic.height};
    const layout::Variable* sizes[2] = {&participant.variables.width, &participant.variables.height};
    for (int axis = 0; axis < 2; ++axis) {
        const auto orientation = static_cast<NSLayoutConstraintOrientation>(axis);
        participant.hugging[axis] = view->contentHuggingPriorityForOrientation(orientation);
        participant.compressionResistance[axis] = view->contentCompressionResistancePriorityForOrientation(orientation);
        if (intrinsic[axis] < 0) continue;
        const std::string size = participant.item + (axis == 0 ? ".width " : ".height ");
        const std::string value = layout::formatNumber(intrinsic[axis]);
        addOwnConstraint(participant, (*sizes[axis] <= intrinsic[axis])
                                          .withStrength(strengthFor(participant.hugging[axis]))
                                          .withDescription(size + "<= " + value + " (content hugging " +
                                                           layout::formatNumber(participant.hugging[axis]) + ")"));
        addOwnConstraint(participant, (*sizes[axis] >= intrinsic[axis])
                                          .withStrength(strengthFor(participant.compressionResistance[axis]))
                                          .withDescription(size + ">= " + value + " (compression resistance " +
                                                           layout::formatNumber(participant.compressionResistance[axis]) +
                                                           ")"));
    }
}

// ---- constraints ----------------------------------------------------------------------------

layout::Constraint ViewLayoutEngine::solverConstraintFor(const Entry& entry) {
    // The right side is the second item's attribute times the multiplier, plus the constant. Once
    // the constant has changed, its edit variable stands in for it. Example: first.width ==
    // second.width × 2 + 10.
    NSLayoutConstraint* c = entry.constraint.get();
    Ref<NSView> first = c->firstItem();
    Ref<NSView> second = c->secondItem();
    layout::Expression lhs = participantFor(first.get()).variables.expressionFor(c->firstAttribute(), first, rightToLeft_);
    layout::Expression rhs;
    if (second) {
        rhs = participantFor(second.get()).variables.expressionFor(c->secondAttribute(), second, rightToLeft_) * c->multiplier();
    }
    if (entry.constantVariable) {
        rhs += *entry.constantVariable;
    } else {
        rhs += c->constant();
    }
    return layout::Constraint(lhs, relationFor(c->relation()), rhs, strengthFor(c->priority()), c->relationDescription());
}

// On failure inSolver is reset, so later removals never ask the solver to remove a constraint it
// lacks.
bool ViewLayoutEngine::enter(Entry& entry, bool reportConflict) {
    layout::Constraint constraint = solverConstraintFor(entry);
    try {
        solver_.addConstraint(constraint);
    } catch (const layout::UnsatisfiableConstraint& error) {
        if (reportConflict) report(error, constraint.description());
        entry.inSolver.reset();
        return false;
    }
    entry.inSolver = constraint;
    return true;
}

void ViewLayoutEngine::addConstraint(NSLayoutConstraint* constraint) {
    if (entries_.contains(constraint)) return;
    // A constraint whose items are gone lays out nothing.
    if (!constraint->firstItem() || (constraint->secondAttribute() != NSLayoutAttributeNotAnAttribute &&
                                     !constraint->secondItem())) {
        return;
    }
    // The entry is kept even when the solver refuses it, so removeConstraint and the retries can
    // find it.
    Entry& entry = entries_[constraint];
    entry.constraint = constraint;
    if (!enter(entry, true)) broken_.push_back(constraint);
    needsSolve_ = true;
}

void ViewLayoutEngine::removeConstraint(NSLayoutConstraint* constraint) {
    auto found = entries_.find(constraint);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    // Only what the solver holds is taken out. A removal may leave room for a broken constraint,
    // hence the retry flag.
    if (entry.inSolver) solver_.removeConstraint(*entry.inSolver);
    if (entry.constantVariable) solver_.removeEditVariable(*entry.constantVariable);
    entries_.erase(found);
    std::erase(broken_, constraint);
    std::erase(edited_, constraint);
    retryBroken_ = true;
    needsSolve_ = true;
}

// The first change turns the constant into an edit variable, and later changes only suggest
// values. Example: changing 10 to 20 re-enters the constraint with the variable in place of 10,
// then suggests 20.
void ViewLayoutEngine::constantDidChange(NSLayoutConstraint* constraint) {
    auto found = entries_.find(constraint);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    needsSolve_ = true;
    retryBroken_ = true;
    if (!entry.inSolver) return;  // broken: tried again with the new constant
    if (!entry.constantVariable) {
        // The first change: from now on the constant is an edit variable, which the solver moves
        // with a few pivots however often it changes.
        solver_.removeConstraint(*entry.inSolver);
        entry.constantVariable = layout::Variable(entry.inSolver->description() + " (constant)");
        edited_.push_back(constraint);
        enter(entry, true);
        // kConstantStrength lies just below required and above every other priority. A required
        // conflict that moves the value is caught by breakConstantsThatMoved.
        solver_.addEditVariable(*entry.constantVariable, kConstantStrength);
    }
    solver_.suggestValue(*entry.constantVariable, constraint->constant());
}

// The solver takes a new strength only through removing and adding the constraint again.
void ViewLayoutEngine::priorityDidChange(NSLayoutConstraint* constraint) {
    auto found = entries_.find(constraint);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    needsSolve_ = true;
    retryBroken_ = true;
    if (!entry.inSolver) return;
    solver_.removeConstraint(*entry.inSolver);
    if (!enter(entry, true)) broken_.push_back(constraint);
}

void ViewLayoutEngine::retryBrokenConstraints() {
    retryBroken_ = false;
    const std::vector<NSLayoutConstraint*> broken = broken_;
    for (NSLayoutConstraint* constraint : broken) {
        Entry& entry = entries_.at(constraint);
        if (entry.constantVariable) {
            // Back as a plain constraint; a later change of the constant makes the variable again.
            solver_.removeEditVariable(*entry.constantVariable);
            entry.constantVariable.reset();
            std::erase(edited_, constraint);
        }
        if (enter(entry, false)) std::erase(broken_, constraint);
    }
}

// A required constraint whose constant variable settled away from the set value was held back by
// other required constraints. Example: the constant is set to 50 but solves to 40. The constraint
// is re-entered with 50 as a number, fails, is reported and becomes broken.
void ViewLayoutEngine::breakConstantsThatMoved() {
    // Each pass takes at least one constraint off the edited ones or ends.
    while (!edited_.empty()) {
        bool moved = false;
        const std::vector<NSLayoutConstraint*> edited = edited_;
        for (NSLayoutConstraint* constraint : edited) {
            Entry& entry = entries_.at(constraint);
            if (!entry.constantVariable || !entry.inSolver || !entry.inSolver->strength().isRequired()) continue;
            const double wanted = constraint->constant();
            // Relative tolerance: values within 1e-4 of a constant of 1000 count as equal, and
            // within 1e-7 for constants at or below 1.
            if (std::fabs(entry.constantVariable->value() - wanted) <= 1e-7 * std::max(1.0, std::fabs(wanted))) continue;
            // Entered again with the constant as a number, the constraint shows its conflict.
            solver_.removeConstraint(*entry.inSolver);
            solver_.removeEditVariable(*entry.constantVariable);
            entry.constantVariable.reset();
            std::erase(edited_, constraint);
            if (!enter(entry, true)) broken_.push_back(constraint);
            moved = true;
        }
        if (!moved) return;
        solver_.updateVariables();
    }
}

// ---- changes of views -----------------------------------------------------------------------

void ViewLayoutEngine::intrinsicContentSizeDidChange(NSView* view) {
    // Only marks the participant, so several changes before a pass cost one rebuild. Views without
    // a participant are ignored.
    auto found = participantOf_.find(view);
    if (found == participantOf_.end()) return;
    found->second->intrinsicStale = true;
    pendingChanges_ = true;
    needsSolve_ = true;
}

// Swaps the view's own constraints at once for the kind its new setting calls for. The root is
// skipped, as its sizing is fixed when the engine is made.
void ViewLayoutEngine::translatesAutoresizingMaskDidChange(NSView* view) {
    auto found = participantOf_.find(view);
    if (found == participantOf_.end() || view == root_) return;
    Participant& participant = *found->second;
    removeOwnConstraints(participant);
    participant.translates = view->translatesAutoresizingMaskIntoConstraints();
    makeOwnConstraints(participant);
    retryBroken_ = true;
    needsSolve_ = true;
}

// A root resized away from its held size is taken up at the next solve, and a translating view's
// autoresizing constraints are remade. The frames of other views are outputs of the solver and are
// ignored.
void ViewLayoutEngine::frameDidChange(NSView* view) {
    auto found = participantOf_.find(view);
    if (found == participantOf_.end()) return;
    if (view == root_) {
        if (sizing_ == RootSizing::fitting || sameSize(view->frame().size, rootSizeHeld_)) return;
        rootSizeStale_ = true;
    } else if (found->second->translates) {
        found->second->autoresizingStale = true;
    } else {
        return;
    }
    pendingChanges_ = true;
    needsSolve_ = true;
}

// Each change brought in sets retryBroken_, since removing constraints may free room for a broken
// one.
void ViewLayoutEngine::bringInPendingChanges() {
    pendingChanges_ = false;
    if (rootSizeStale_) {
        rootSizeStale_ = false;
        holdRootSize(root_->frame().size);
        retryBroken_ = true;
    }
    for (const auto& participant : participants_) {
        if (participant->autoresizingStale) {
            participant->autoresizingStale = false;
            removeOwnConstraints(*participant);
            makeOwnConstraints(*participant);
            retryBroken_ = true;
        }
        if (participant->intrinsicStale) {
            participant->intrinsicStale = false;
            const bool isRoot = participant->view == root_;
            // Translating views have no intrinsic constraints, and the root has them only when
            // measured for fittingSize.
            if (participant->translates || (isRoot && sizing_ != RootSizing::fitting)) continue;
            NSView* view = participant->view;
            const NSSize intrinsic = view->intrinsicContentSize();
            // Nothing is remade when the intrinsic size and all four priorities match those last
            // entered.
            bool same = intrinsic == participant->intrinsic;
            for (int axis = 0; axis < 2 && same; ++axis) {
                const auto orientation = static_cast<NSLayoutConstraintOrientation>(axis);
                same = participant->hugging[axis] == view->contentHuggingPriorityForOrientation(orientation) &&
                       participant->compressionResistance[axis] ==
                           view->contentCompressionResistancePriorityForOrientation(orientation);
            }
            if (same) continue;
            if (isRoot) {
                // Only a root measured for fittingSize has intrinsic constraints, after its origin.
                removeOwnConstraintsAfterOrigin(*participant);
            } else {
                removeOwnConstraints(*participant);
            }
            makeIntrinsicConstraints(*participant);
        }
    }
}

// ---- solving and setting frames -------------------------------------------------------------

bool ViewLayoutEngine::solve() {
    if (!needsSolve_) return false;
    needsSolve_ = false;
    if (pendingChanges_) bringInPendingChanges();
    if (retryBroken_) retryBrokenConstraints();
    solver_.updateVariables();
    breakConstantsThatMoved();
    return true;
}

NSSize ViewLayoutEngine::rootSize() const {
    const ViewLayoutVariables& v = participantOf_.at(root_)->variables;
    return NSMakeSize(tidy(v.width.value()), tidy(v.height.value()));
}

// In an unflipped parent, y counts from the bottom. Example: parent top 0 and height 100, own top
// 10 and height 20, gives y = 100 − (10 + 20) = 70; a flipped parent gives 10.
NSRect ViewLayoutEngine::frameOf(const Participant& participant) const {
    const ViewLayoutVariables& own = participant.variables;
    const ViewLayoutVariables& parent = participant.parent->variables;
    const double x = own.left.value() - parent.left.value();
    const double y = participant.parent->view->isFlipped()
                         ? own.top.value() - parent.top.value()
                         : (parent.top.value() + parent.height.value()) - (own.top.value() + own.height.value());
    return NSMakeRect(tidy(x), tidy(y), tidy(own.width.value()), tidy(own.height.value()));
}

// The window may settle on a size other than the solved one, so the size it took is held and
// solved again before any frame is set. A frame root's size is never changed here.
void ViewLayoutEngine::applyFrames() {
    ApplyingFrames applying;
    const NSSize solved = rootSize();
    if (sizing_ == RootSizing::window && !sameSize(solved, root_->frame().size)) {
        root_->window()->setContentSize(solved);
        holdRootSize(root_->frame().size);
        solver_.updateVariables();
    } else if (sizing_ == RootSizing::free && !sameSize(solved, root_->frame().size)) {
        root_->setFrameSize(solved);
        holdRootSize(solved);
    }
    for (const auto& participant : participants_) {
        // Setting a frame runs the view's code, which may change the tree and drop this engine.
        if (stale_) return;
        if (participant->parent) participant->view->setFrame(frameOf(*participant));
    }
}
