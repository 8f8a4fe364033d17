#include "installer/alertkit/NSTextField+_NBLabel.h"

namespace NBLabel {

Ref<NSTextField> label() {
    auto field = make<NSTextField>();
    field->setEditable(false);
    field->setSelectable(false);
    field->setDrawsBackground(false);
    field->setBordered(false);
    // A field made in code is bezeled: "without border" means without the bezel too.
    field->setBezeled(false);
    return field;
}

}  // namespace NBLabel
