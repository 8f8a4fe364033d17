/*
 * Copying takes the current values into a new immutable style, untouched by later setters.
 */
#include "platform/text/NSMutableParagraphStyle.h"

OBJC_CLASS_IMPLEMENTATION(NSMutableParagraphStyle);

Ref<NSObject> NSMutableParagraphStyle::copyImpl() {
    return make<NSParagraphStyle>(alignment_, lineBreakMode_, lineSpacing_);
}
