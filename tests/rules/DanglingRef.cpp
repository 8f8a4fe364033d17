// Compiled by the rule tests with clang: a raw pointer kept from a temporary Ref dangles at the
// end of the statement and must not compile; keeping the Ref, or passing the pointer on within
// the statement, does.
#include "platform/runtime/Ref.h"

Ref<NSObject> makeObject();
void use(NSObject* object);

void keep() {
#if defined(DANGLING)
    NSObject* object = makeObject();
#elif defined(KEPT)
    Ref<NSObject> object = makeObject();
    use(makeObject());
#endif
    use(object);
}
