#pragma once

// ZRLinkLabel(OldVersion): a whole link description at once. Also installed as the methods
// "addLink:forRange:" and "setLink:forRange:" of ZRLinkLabel.

#include "ZRKit/ZRLinkLabel.h"
#include "ZRKit/ZRLinkModel.h"

namespace OldVersion {

// The URL and the selector when set, the normal underline (always), the three colours and the
// normal font when set.
ZRKIT_API void addLink(ZRLinkLabel* self, ZRLinkModel* model, NSRange range);
// clearLinks, then addLink:forRange:.
ZRKIT_API void setLink(ZRLinkLabel* self, ZRLinkModel* model, NSRange range);

}  // namespace OldVersion
