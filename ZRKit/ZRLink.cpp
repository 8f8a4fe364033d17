/*
 * Tests whether a character index lies in a link's half-open range, rejecting negative indices
 * first.
 */
#include "ZRKit/ZRLink.h"

OBJC_CLASS_IMPLEMENTATION(ZRLink);

bool ZRLink::containsIndex(NSInteger index) {
    const NSRange r = range();
    return index >= 0 && static_cast<NSUInteger>(index) >= r.location &&
           static_cast<NSUInteger>(index) < r.location + r.length;
}
