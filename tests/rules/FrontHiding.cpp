// Compiled by the rule tests, once per case: a subclass that writes a front's own name instead of
// overriding its implementation must not compile (fronts are `virtual … final`; another
// signature is a warning of -Woverloaded-virtual, an error under the project's -Werror).
#include "platform/runtime/NSObject.h"

class Responder : public NSObject {
    OBJC_CLASS(Responder, NSObject)
public:
    OBJC_METHOD(void, mouseDown, "mouseDown:", NSObject*)
};

class Button : public Responder {
    OBJC_CLASS(Button, Responder)
public:
#if defined(SAME_SIGNATURE)
    void mouseDown(NSObject* event);
#elif defined(OTHER_SIGNATURE)
    void mouseDown(NSObject* event, int clicks);
#elif defined(OVERRIDE)
    OBJC_OVERRIDE(void, mouseDown, NSObject*)
#endif
};
