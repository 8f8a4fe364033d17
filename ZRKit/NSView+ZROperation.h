#pragma once

// NSView(ZROperation): a look per interaction state for any view, added at run time, and a target
// and action for plain views.
//
// The caller registers an operation (a callable) for a state; the view runs it whenever it enters
// that state. To see the mouse and enable changes of one view without touching the other views of
// its class, the view's class is switched to a run-time subclass named "_ZR_" + the class name
// (one per class, shared by every view of that class that uses operations), and the mouse,
// tracking and enable methods are replaced on that subclass only (zr_swizzleMethod).
//
// Every function here is also installed as the method of NSView named in its comment; the
// extensions of NSControl, NSButton, NSImageView and NSTextField install their own versions of
// some of them, which win for those classes. The library itself always calls those through the
// runtime, so the most specific version runs.

#include "ZRKit/ZROperationBlock.h"
#include "platform/foundation/NSMapTable.h"
#include "platform/graphics/NSColor.h"
#include "platform/ui/NSView.h"

enum ZRViewState : NSInteger {
    ZRViewStateNormal = 0,
    ZRViewStateHover = 1,
    ZRViewStatePressed = 2,
    ZRViewStateDisabled = 3,
    ZRViewStateSelected = 4,
};

namespace ZROperation {

// ---- registration ----
// "setOperation:inState:": registers operation for state, replacing what the state held; an
// empty operation drops the whole table. Shows at once the state that fits (see the .cpp).
ZRKIT_API void setOperation(NSView* self, ZRStateOperation operation, NSInteger state);
// "addOperation:inState:": registers operation for state after what the state already runs.
ZRKIT_API void addOperation(NSView* self, ZRStateOperation operation, NSInteger state);
// "updateState": runs the hover operation when hovered, else the selected one when selected,
// else the normal one.
ZRKIT_API void updateState(NSView* self);
// "setBackgroundColor:forState:": the layer's background colour in that state (added).
ZRKIT_API void setBackgroundColor(NSView* self, NSColor* color, NSInteger state);
// "setHidden:forState:": hidden or shown in that state (added).
ZRKIT_API void setHidden(NSView* self, bool hidden, NSInteger state);

// ---- per-view values, kept as associated objects ----
// "isSelected" / "setSelected:": setting runs the selected (YES) or the normal (NO) operation.
ZRKIT_API bool isSelected(NSView* self);
ZRKIT_API void setSelected(NSView* self, bool selected);
ZRKIT_API bool forbidNormalOperationWhenInitial(NSView* self);
ZRKIT_API void setForbidNormalOperationWhenInitial(NSView* self, bool forbid);
ZRKIT_API bool isHover(NSView* self);
ZRKIT_API void setIsHover(NSView* self, bool hover);
// "zr_target" / "setZr_target:", "zr_action" / "setZr_action:": setting either switches the view
// to its state subclass and installs the click handlers. The target is not retained.
ZRKIT_API Ref<NSObject> zr_target(NSView* self);
ZRKIT_API void setZr_target(NSView* self, NSObject* target);
ZRKIT_API SEL zr_action(NSView* self);
ZRKIT_API void setZr_action(NSView* self, SEL action);
// Stored only.
ZRKIT_API NSInteger zr_tag(NSView* self);
ZRKIT_API void setZr_tag(NSView* self, NSInteger tag);
ZRKIT_API bool eventPenetrate(NSView* self);
ZRKIT_API void setEventPenetrate(NSView* self, bool penetrate);
// State number (NSNumber) -> ZROperationBlock. Setting stores a copy.
ZRKIT_API Ref<NSMapTable> stateTable(NSView* self);
ZRKIT_API void setStateTable(NSView* self, NSMapTable* table);
ZRKIT_API Ref<NSTrackingArea> zr_trackingArea(NSView* self);
ZRKIT_API void setZr_trackingArea(NSView* self, NSTrackingArea* area);

// ---- machinery, public for the library's extensions ----
// "__updateForState:": runs the state's operation, if any.
ZRKIT_API void __updateForState(NSView* self, NSInteger state);
// "__replaceClass": switches the view to its state subclass (once).
ZRKIT_API void __replaceClass(NSView* self);
// "__isReplaced": the class the view reports is a state subclass.
ZRKIT_API bool __isReplaced(NSView* self);
// "___SuperClass" and "__originClass": the class the view had before the switch.
ZRKIT_API Class ___SuperClass(NSView* self);
ZRKIT_API Class __originClass(NSView* self);
// "__replaceTrackingMouse": updateTrackingAreas, mouseEntered:, mouseExited: on the view's class.
ZRKIT_API void __replaceTrackingMouse(NSView* self);
// "__replaceMouseClick": mouseDown:, mouseUp: on the view's class.
ZRKIT_API void __replaceMouseClick(NSView* self);
// "__subClassMethods:": what a disabled operation needs on the class; nothing for plain views.
ZRKIT_API void __subClassMethods(NSView* self, Class cls);
// "__mouseEnter:" / "__mouseExited:": the previous handler when the class has one, then the hover
// change (only while not selected).
ZRKIT_API void __mouseEnter(NSView* self, NSEvent* event);
ZRKIT_API void __mouseExited(NSView* self, NSEvent* event);

// The replacements: installed under the platform selectors, each calls the previous handler
// through its own selector.
ZRKIT_API void zr_updateTrackingAreas(NSView* self);
ZRKIT_API void zr_mouseEntered(NSView* self, NSEvent* event);
ZRKIT_API void zr_mouseExited(NSView* self, NSEvent* event);
ZRKIT_API void zr_mouseDown(NSView* self, NSEvent* event);
ZRKIT_API void zr_mouseUp(NSView* self, NSEvent* event);

}  // namespace ZROperation
