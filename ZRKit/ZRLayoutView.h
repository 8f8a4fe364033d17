#pragma once

// The receiving view of NSView(ZRLayout), as its callables give it back so that the next method
// can be called on it:
//
//   ZRLayout::equal_leadding(label)(panel)->equal_top_margin()(panel, 8)->width_Constant()(120);
//
// Each method sends the selector of the same name to the view through the runtime (a subclass's
// version wins, as for any method) and answers the callable it returns; calling that callable
// adds one constraint and answers the view again. A ZRLayoutView keeps its view alive and converts
// to it. On a nil view every method answers a callable that does nothing and answers nil again.

#include <functional>
#include <utility>

#include "ZRKit/ZRKitExport.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NSView.h"

class ZRLayoutView;

// The callables of NSView(ZRLayout), by what they are called with.
using ZRLayoutAction = std::function<ZRLayoutView()>;
using ZRConstantLayout = std::function<ZRLayoutView(double constant)>;
using ZRConstantRelationLayout = std::function<ZRLayoutView(double constant, NSLayoutRelation relation)>;
using ZRViewLayout = std::function<ZRLayoutView(NSView* other)>;
using ZRViewMarginLayout = std::function<ZRLayoutView(NSView* other, double margin)>;
using ZRViewMarginRelationLayout = std::function<ZRLayoutView(NSView* other, double margin, NSLayoutRelation relation)>;

class ZRKIT_API ZRLayoutView {
public:
    ZRLayoutView() = default;
    // Implicit both ways: a chain starts at a view and is a view wherever one is wanted.
    ZRLayoutView(NSView* view) : view_(view) {}
    ZRLayoutView(Ref<NSView> view) : view_(std::move(view)) {}

    NSView* get() const { return view_.get(); }
    operator NSView*() const { return view_.get(); }
    operator Ref<NSView>() const { return view_; }
    explicit operator bool() const { return view_ != nullptr; }
    // `chain->method()` reads like a call on the view.
    const ZRLayoutView* operator->() const { return this; }

    // ---- makers: each call of the callable adds one constraint ----
    ZRConstantRelationLayout _relation_width_constant() const;
    ZRConstantRelationLayout _relation_height_constant() const;
    ZRViewMarginRelationLayout relation_leading_margin() const;
    ZRViewMarginRelationLayout relation_top_margin() const;
    ZRViewMarginRelationLayout relation_tralling_margin() const;
    ZRViewMarginRelationLayout relation_bottom_margin() const;
    ZRViewMarginLayout equal_width_margin() const;
    ZRViewMarginLayout equal_height_margin() const;
    ZRViewMarginLayout equal_centerX_margin() const;
    ZRViewMarginLayout equal_centerY_margin() const;
    ZRViewMarginLayout top_equal_bottom_margin() const;
    ZRViewMarginLayout bottom_equal_top_margin() const;
    ZRViewMarginLayout leadding_equal_tralling_margin() const;
    ZRViewMarginLayout tralling_equal_leadding_margin() const;

    // ---- forwarders ----
    ZRConstantLayout width_Constant() const;
    ZRConstantLayout width_greaterEqual_constant() const;
    ZRConstantLayout width_lessEqual_constant() const;
    ZRConstantLayout height_Constant() const;
    ZRConstantLayout height_greaterEqual_constant() const;
    ZRConstantLayout height_lessEqual_constant() const;
    ZRViewMarginLayout equal_leadding_margin() const;
    ZRViewMarginLayout lessEqual_leadding_margin() const;
    ZRViewMarginLayout greatEqual_leadding_margin() const;
    ZRViewMarginLayout equal_top_margin() const;
    ZRViewMarginLayout lessEqual_top_margin() const;
    ZRViewMarginLayout greatEqual_top_margin() const;
    ZRViewMarginLayout equal_tralling_margin() const;
    ZRViewMarginLayout lessEqual_tralling_margin() const;
    ZRViewMarginLayout greatEqual_tralling_margin() const;
    ZRViewMarginLayout equal_bottom_margin() const;
    ZRViewMarginLayout lessEqual_bottom_margin() const;
    ZRViewMarginLayout greatEqual_bottom_margin() const;
    ZRViewLayout equal_leadding() const;
    ZRViewLayout lessEqual_leadding() const;
    ZRViewLayout greatEqual_leadding() const;
    ZRViewLayout equal_top() const;
    ZRViewLayout lessEqual_top() const;
    ZRViewLayout greatEqual_top() const;
    ZRViewLayout equal_tralling() const;
    ZRViewLayout lessEqual_tralling() const;
    ZRViewLayout greatEqual_tralling() const;
    ZRViewLayout equal_bottom() const;
    ZRViewLayout lessEqual_bottom() const;
    ZRViewLayout greatEqual_bottom() const;
    ZRViewLayout equal_width() const;
    ZRViewLayout equal_height() const;
    ZRViewLayout equal_centerX() const;
    ZRViewLayout equal_centerY() const;
    ZRViewLayout top_equal_bottom() const;
    ZRViewLayout bottom_equal_top() const;
    ZRViewLayout leadding_equal_tralling() const;
    ZRViewLayout tralling_equal_leadding() const;

    // ---- others ----
    ZRLayoutAction fullInSuper() const;
    ZRLayoutAction checkIsLayout() const;

private:
    Ref<NSView> view_;
};
