#pragma once

// The content of the gallery's sheet: its "Done" button ends the sheet with the OK code.

#include "platform/ui/NSViewController.h"

class GallerySheetController : public NSViewController {
    OBJC_CLASS(GallerySheetController, NSViewController)
public:
    OBJC_METHOD(void, done, "done:", NSObject*)
};
