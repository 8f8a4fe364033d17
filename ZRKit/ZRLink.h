#pragma once

// One link of a ZRLinkLabel: a character range (which identifies it), what a click does (a URL to
// open or a selector to send) and a look per state. The three looks exist once something was set
// for their state.

#include <cstdint>

#include "ZRKit/__ZRLinkAttri.h"
#include "platform/foundation/NSURL.h"

// The states of a link.
enum ZRLinkState : std::int64_t {
    ZRLinkStateNormal = 0,
    ZRLinkStateHovered = 1,
    ZRLinkStateTouched = 2,
};

class ZRKIT_API ZRLink : public NSObject {
    OBJC_CLASS(ZRLink, NSObject)
public:
    ZRLink() = default;

    OBJC_PROPERTY(Ref<NSURL>, url, setUrl)
    OBJC_PROPERTY(SEL, selector, setSelector)
    OBJC_PROPERTY(NSRange, range, setRange)
    OBJC_PROPERTY(Ref<__ZRLinkAttri>, normalAttri, setNormalAttri)
    OBJC_PROPERTY(Ref<__ZRLinkAttri>, highLightedAttri, setHighLightedAttri)
    OBJC_PROPERTY(Ref<__ZRLinkAttri>, touchAttri, setTouchAttri)
    OBJC_PROPERTY(std::int64_t, linkState, setLinkState)

    // location ≤ index < location + length.
    bool containsIndex(NSInteger index);
};
