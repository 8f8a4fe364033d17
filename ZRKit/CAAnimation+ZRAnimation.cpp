/*
 * Maps one flag onto removedOnCompletion and fillMode, which are set together so they agree. The
 * getter reads back only removedOnCompletion, and both are registered as CAAnimation methods plus
 * a nonatomic BOOL property.
 */
#include "ZRKit/CAAnimation+ZRAnimation.h"

namespace CAAnimationZRAnimation {

void setIsResumeWhenCompletion(CAAnimation* self, bool resume) {
    self->setRemovedOnCompletion(resume);
    self->setFillMode(resume ? kCAFillModeRemoved : kCAFillModeForwards);
}

bool isResumeWhenCompletion(CAAnimation* self) { return self->isRemovedOnCompletion(); }

OBJC_EXTENSION_METHOD(CAAnimation, "setIsResumeWhenCompletion:", setIsResumeWhenCompletion);
OBJC_EXTENSION_METHOD(CAAnimation, "isResumeWhenCompletion", isResumeWhenCompletion);
OBJC_EXTENSION_PROPERTY(CAAnimation, "isResumeWhenCompletion", "TB,N");

}  // namespace CAAnimationZRAnimation
