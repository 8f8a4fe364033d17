/*
 * Registers the installer's bundled font folder for the whole process, once per test program.
 */
#include "tests/support/InstallerFonts.h"

#include <gtest/gtest.h>

#include "platform/foundation/NSURL.h"
#include "platform/text/CTFontManager.h"
#include "tests/support/TestPaths.h"

void registerInstallerFonts() {
    // The lambda runs on the first call only; later calls reuse its result, so a failed
    // registration fails each calling test through ASSERT_TRUE while the error text is reported
    // once.
    static const bool registered = [] {
        Ref<NSError> error;
        const bool ok = CTFontManagerRegisterFontsForURL(
            NSURL::fileURLWithPath(zrtest::sourceDir() + "/installer/resources/bundle/Fonts", true),
            kCTFontManagerScopeProcess, &error);
        EXPECT_TRUE(ok) << (error ? error->description() : "");
        return ok;
    }();
    ASSERT_TRUE(registered);
}
