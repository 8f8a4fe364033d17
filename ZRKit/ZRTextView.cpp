/*
 * Forwards the inset accessors to the platform's textContainerInset and answers the stored
 * containerOrigin as the layout origin.
 */
#include "ZRKit/ZRTextView.h"

OBJC_CLASS_IMPLEMENTATION(ZRTextView);

CGSize ZRTextView::containerInsetImpl() { return textContainerInset(); }

void ZRTextView::setContainerInsetImpl(CGSize inset) { setTextContainerInset(inset); }

NSPoint ZRTextView::textContainerOriginImpl() { return containerOrigin(); }
