#include "ZRKit/ZRTextView.h"

CGSize ZRTextView::containerInsetImpl() { return textContainerInset(); }

void ZRTextView::setContainerInsetImpl(CGSize inset) { setTextContainerInset(inset); }

NSPoint ZRTextView::textContainerOriginImpl() { return containerOrigin(); }
