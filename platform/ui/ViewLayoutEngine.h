#pragma once

// The constraint layout of one view tree. The tree's root (the view without superview: a window's
// content view, or a tree not in a window) keeps the engine, made at the first layout pass that
// finds constraints in the tree; a tree without constraints is laid out by frames alone and never
// gets one.
//
// Every view a constraint mentions takes part, with its ancestors up to the root. Each has four
// variables (ViewLayoutVariables) and constraints of its own besides those it is mentioned in:
//   - the root: its top-left corner at 0, 0, and its size held as RootSizing says;
//   - a view that translates its autoresizing mask: its frame and mask (AutoresizingConstraints),
//     made again when its frame is set by anyone but the engine;
//   - any other view: its intrinsic content size, `width <= intrinsic` at its content hugging
//     priority and `width >= intrinsic` at its compression resistance priority (the same for the
//     height), measured again after invalidateIntrinsicContentSize.
//
// Constraints, constants, priorities and intrinsic sizes change the solver as they change (a new
// constant moves an edit variable), but frames are set only by the layout pass
// (NSView::layoutSubtreeIfNeeded, which a window runs before it draws and before it routes an
// event): it solves and sets the frame of every view that takes part, parents first. A structural
// change (a subtree with constraints added, a view that takes part removed) drops the engine; the
// next pass makes it again from the tree.
//
// A required constraint that conflicts with the required ones in the solver is broken: a line on
// the standard error names it and the conflicting constraints, it is left out until a constraint
// is removed or changed, and then tried again.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/layout/Solver.h"
#include "platform/ui/ViewLayoutVariables.h"
#include "platform/ui/NSView.h"

class ViewLayoutEngine {
public:
    // How the root's size is found.
    enum class RootSizing {
        // A window's content view: held at the window's content size at WindowSizeStayPut, so that
        // stronger constraints resize it; the window then takes the size the constraints give.
        window,
        // A view without superview that translates its autoresizing mask: its frame size is
        // required.
        frame,
        // A view without superview that does not: held at its frame size at
        // FittingSizeCompression, and resized to what the constraints give.
        free,
        // fittingSize: pulled towards 0 × 0 at FittingSizeCompression, against the intrinsic size
        // of the root and the constraints of its subtree.
        fitting,
    };

    // Takes in every constraint installed in the root's subtree.
    ViewLayoutEngine(NSView* root, RootSizing sizing);
    ~ViewLayoutEngine();
    ViewLayoutEngine(const ViewLayoutEngine&) = delete;
    ViewLayoutEngine& operator=(const ViewLayoutEngine&) = delete;

    // ---- the layout of a tree ----
    static NSView* rootOf(NSView* view);
    // The engine of the tree that holds `view`, or nullptr while it has none.
    static ViewLayoutEngine* engineOfTree(NSView* view);
    // Asks for a layout pass of the tree (setNeedsLayout: of its root).
    static void treeNeedsLayout(NSView* view);
    // The constraint part of a layout pass of the tree that holds `view`: updateConstraints where
    // asked, the engine made when the tree has constraints and none, the solution found and the
    // frames set.
    static void layoutTreeOf(NSView* view);
    // The smallest size of `view` that its own constraints and those of its subtree allow.
    static NSSize fittingSizeOf(NSView* view);
    // Whether an engine is setting frames now: frame changes then are no one else's.
    static bool isApplyingFrames();

    // ---- changes of a tree, told by NSView ----
    static void constraintWasInstalled(NSView* holder, NSLayoutConstraint* constraint);
    static void constraintWasUninstalled(NSView* holder, NSLayoutConstraint* constraint);
    // After `view` went into a superview.
    static void subtreeWasInserted(NSView* view);
    // Before `view` leaves its superview: the constraints of the views above it that mention the
    // view or one below it are removed, as natively.
    static void subtreeWillBeRemoved(NSView* view);
    static void needsUpdateConstraintsWasSet(NSView* view);

    // ---- changes of one view or constraint ----
    void constantDidChange(NSLayoutConstraint* constraint);
    void priorityDidChange(NSLayoutConstraint* constraint);
    // Also for changes of the view's content priorities.
    void intrinsicContentSizeDidChange(NSView* view);
    void translatesAutoresizingMaskDidChange(NSView* view);
    // The frame was set by someone other than the engine.
    void frameDidChange(NSView* view);
    bool involves(NSView* view) const { return participantOf_.contains(view); }

private:
    struct Participant {
        NSView* view;
        // Non-root views are kept alive while they take part; the root owns the engine.
        Ref<NSView> keep;
        Participant* parent;
        std::string item;
        ViewLayoutVariables variables;
        bool translates = false;
        // The participant's own constraints: autoresizing, intrinsic size or the root's.
        std::vector<layout::Constraint> own;
        NSSize intrinsic{NSViewNoIntrinsicMetric, NSViewNoIntrinsicMetric};
        NSLayoutPriority hugging[2] = {0, 0};
        NSLayoutPriority compressionResistance[2] = {0, 0};
        bool intrinsicStale = false;
        bool autoresizingStale = false;
    };
    struct Entry {
        Ref<NSLayoutConstraint> constraint;
        // Absent while the constraint is broken.
        std::optional<layout::Constraint> inSolver;
        // Once the constant has changed, it is this edit variable.
        std::optional<layout::Variable> constantVariable;
    };
    void addConstraint(NSLayoutConstraint* constraint);
    void removeConstraint(NSLayoutConstraint* constraint);
    Participant& participantFor(NSView* view);
    void makeRoot();
    void makeOwnConstraints(Participant& participant);
    void removeOwnConstraints(Participant& participant);
    void addOwnConstraint(Participant& participant, const layout::Constraint& constraint);
    // The root's own constraints are its origin, then those of its size (RootSizing::frame) or of
    // its intrinsic size (RootSizing::fitting): this removes the latter.
    void removeOwnConstraintsAfterOrigin(Participant& root);
    void holdRootSize(NSSize size);
    void makeIntrinsicConstraints(Participant& participant);
    layout::Constraint solverConstraintFor(const Entry& entry);
    // Adds the entry's constraint to the solver; a conflict breaks it, with a message when `report`.
    bool enter(Entry& entry, bool report);
    void retryBrokenConstraints();
    // Required constraints whose constant variable had to move: their new constant conflicts.
    void breakConstantsThatMoved();
    void bringInPendingChanges();
    // Finds the solution; false when nothing changed since the last one.
    bool solve();
    void applyFrames();
    NSRect frameOf(const Participant& participant) const;
    NSSize rootSize() const;
    void invalidate() { stale_ = true; }

    NSView* root_;
    RootSizing sizing_;
    bool rightToLeft_;
    layout::Solver solver_;
    std::vector<std::unique_ptr<Participant>> participants_;
    std::unordered_map<NSView*, Participant*> participantOf_;
    std::unordered_map<NSLayoutConstraint*, Entry> entries_;
    std::vector<NSLayoutConstraint*> broken_;
    // Those whose constant is an edit variable, in the order they became so.
    std::vector<NSLayoutConstraint*> edited_;
    NSSize rootSizeHeld_;
    bool rootSizeStale_ = false;
    bool pendingChanges_ = false;
    bool retryBroken_ = false;
    bool needsSolve_ = true;
    bool stale_ = false;
};
