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
    ZR_CLASS(ZRLink, NSObject)
public:
    ZRLink() = default;

    ZR_PROPERTY(Ref<NSURL>, url, setUrl)
    ZR_PROPERTY(SEL, selector, setSelector)
    ZR_PROPERTY(NSRange, range, setRange)
    ZR_PROPERTY(Ref<__ZRLinkAttri>, normalAttri, setNormalAttri)
    ZR_PROPERTY(Ref<__ZRLinkAttri>, highLightedAttri, setHighLightedAttri)
    ZR_PROPERTY(Ref<__ZRLinkAttri>, touchAttri, setTouchAttri)
    ZR_PROPERTY(std::int64_t, linkState, setLinkState)

    // location ≤ index < location + length.
    bool containsIndex(NSInteger index);
};
