#include "platform/text/NSMutableParagraphStyle.h"

Ref<NSObject> NSMutableParagraphStyle::copyImpl() {
    return make<NSParagraphStyle>(alignment_, lineBreakMode_, lineSpacing_);
}
