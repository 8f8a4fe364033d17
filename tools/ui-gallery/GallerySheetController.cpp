/*
 * "Done" finds the window holding this controller's view and, if that window is attached as a
 * sheet, has its parent end it with the OK code.
 */
#include "tools/ui-gallery/GallerySheetController.h"

#include "platform/ui/NSWindow.h"

OBJC_CLASS_IMPLEMENTATION(GallerySheetController);

void GallerySheetController::doneImpl(NSObject*) {
    Ref<NSWindow> sheet = view()->window();
    if (!sheet) return;
    if (Ref<NSWindow> parent = sheet->sheetParent()) parent->endSheet(sheet, NSModalResponseOK);
}
