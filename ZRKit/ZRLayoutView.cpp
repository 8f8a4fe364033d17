/*
 * Implements every ZRLayoutView method the same way: it sends the selector spelled like the method
 * to the held view through the runtime and answers the callable that comes back. layoutCallable is
 * the single path. A nil view short-circuits to a NothingOnNil callable that ignores its arguments
 * and answers an empty ZRLayoutView. A chain begun on nil therefore stays nil to its end without
 * sending any message.
 */
#include "ZRKit/ZRLayoutView.h"

namespace {

// What a chain on a nil view does: nothing, answering nil again.
template <class Callable>
struct NothingOnNil;
// The partial specialisation unpacks the std::function's parameter list, so one template covers
// all six callable types. Any other Callable has no definition and does not compile.
template <class... Args>
struct NothingOnNil<std::function<ZRLayoutView(Args...)>> {
    static std::function<ZRLayoutView(Args...)> callable() {
        // The empty result converts to false and holds no view, so each later call in the chain
        // takes the nil branch again.
        return [](Args...) { return ZRLayoutView(); };
    }
};

// Callable is given explicitly at each use because nothing in the arguments lets the compiler
// deduce it.
template <class Callable>
Callable layoutCallable(const Ref<NSView>& view, const char* selector) {
    // Checked before any message is sent, so nil never reaches the runtime.
    if (!view) return NothingOnNil<Callable>::callable();
    // sel_registerName answers the selector for the name, registering it if it is new. The reply
    // is read as Callable, so the view's method for that selector must return exactly this
    // callable type.
    return objc::send<Callable>(view.get(), sel_registerName(selector));
}

}  // namespace

// Each method sends the selector of its own name.
#define ZR_LAYOUT_VIEW_SENDS(Callable, name) \
    Callable ZRLayoutView::name() const { return layoutCallable<Callable>(view_, #name); }

// #name turns the method name into the selector string, so each method sends a selector identical
// to its own name; for example, width_Constant sends "width_Constant".
ZR_LAYOUT_VIEW_SENDS(ZRConstantRelationLayout, _relation_width_constant)
ZR_LAYOUT_VIEW_SENDS(ZRConstantRelationLayout, _relation_height_constant)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginRelationLayout, relation_leading_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginRelationLayout, relation_top_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginRelationLayout, relation_tralling_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginRelationLayout, relation_bottom_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, equal_width_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, equal_height_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, equal_centerX_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, equal_centerY_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, top_equal_bottom_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, bottom_equal_top_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, leadding_equal_tralling_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, tralling_equal_leadding_margin)

ZR_LAYOUT_VIEW_SENDS(ZRConstantLayout, width_Constant)
ZR_LAYOUT_VIEW_SENDS(ZRConstantLayout, width_greaterEqual_constant)
ZR_LAYOUT_VIEW_SENDS(ZRConstantLayout, width_lessEqual_constant)
ZR_LAYOUT_VIEW_SENDS(ZRConstantLayout, height_Constant)
ZR_LAYOUT_VIEW_SENDS(ZRConstantLayout, height_greaterEqual_constant)
ZR_LAYOUT_VIEW_SENDS(ZRConstantLayout, height_lessEqual_constant)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, equal_leadding_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, lessEqual_leadding_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, greatEqual_leadding_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, equal_top_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, lessEqual_top_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, greatEqual_top_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, equal_tralling_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, lessEqual_tralling_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, greatEqual_tralling_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, equal_bottom_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, lessEqual_bottom_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewMarginLayout, greatEqual_bottom_margin)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, equal_leadding)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, lessEqual_leadding)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, greatEqual_leadding)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, equal_top)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, lessEqual_top)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, greatEqual_top)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, equal_tralling)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, lessEqual_tralling)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, greatEqual_tralling)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, equal_bottom)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, lessEqual_bottom)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, greatEqual_bottom)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, equal_width)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, equal_height)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, equal_centerX)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, equal_centerY)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, top_equal_bottom)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, bottom_equal_top)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, leadding_equal_tralling)
ZR_LAYOUT_VIEW_SENDS(ZRViewLayout, tralling_equal_leadding)

ZR_LAYOUT_VIEW_SENDS(ZRLayoutAction, fullInSuper)
ZR_LAYOUT_VIEW_SENDS(ZRLayoutAction, checkIsLayout)

#undef ZR_LAYOUT_VIEW_SENDS
