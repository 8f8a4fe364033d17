// The installer's question sheet: its defaults, texts copied once, the sheet ending before the
// chosen closure, exactly one closure per answer, and one question at a time.

#include <gtest/gtest.h>

#include "installer/shell/Alert.h"
#include "tests/installer/shell/ShellTest.h"

namespace {

using AlertTest = ShellTest;

// A fresh Alert has an empty title and buttons labelled Cancel and Ok. Pressing Ok with no closure
// set still dismisses it.
TEST_F(AlertTest, AnAlertLeftAsMadeShowsItsDefaultsAndOnlyCloses) {
    openMainWindow();
    auto alert = make<Alert>();
    alert->present();
    drain();
    // drain() runs pending work so the sheet is up before question() is compared with the alert.
    ASSERT_EQ(alert.get(), question());
    EXPECT_EQ(NSString(), alert->titleLabel()->stringValue());
    EXPECT_EQ(NSString("Cancel"), alert->borderBtn()->title());
    EXPECT_EQ(NSString("Ok"), alert->themeBtn()->title());
    press(alert->themeBtn());
    EXPECT_FALSE(question());
}

TEST_F(AlertTest, EachAnswerEndsTheSheetFirstThenRunsItsOwnClosureOnce) {
    openMainWindow();
    // This runs once per button. The counters are captured by reference and reset each round.
    for (bool theme : {false, true}) {
        int borderRuns = 0;
        int themeRuns = 0;
        bool sheetGoneWhenRun = false;
        auto alert = make<Alert>();
        alert->setBorderCallback([&] {
            ++borderRuns;
            // The value is read inside the closure, so it holds only if the sheet was detached
            // before the closure ran.
            sheetGoneWhenRun = window()->attachedSheet() == nullptr;
        });
        alert->setThemeCallback([&] {
            ++themeRuns;
            sheetGoneWhenRun = window()->attachedSheet() == nullptr;
        });
        alert->present();
        drain();
        ASSERT_TRUE(question());
        press(theme ? alert->themeBtn() : alert->borderBtn());
        EXPECT_EQ(theme ? 0 : 1, borderRuns);
        EXPECT_EQ(theme ? 1 : 0, themeRuns);
        EXPECT_TRUE(sheetGoneWhenRun);
        EXPECT_FALSE(question());
    }
}

TEST_F(AlertTest, TextsAreCopiedOnceAndASecondQuestionIsNotStacked) {
    openMainWindow();
    auto first = make<Alert>();
    first->setAlertTitle("First question?");
    first->setThemeBtnTitle("Go");
    first->present();
    drain();
    // Changes made after present() must not reach the texts already shown.
    first->setAlertTitle("Changed later");
    first->setThemeBtnTitle("Changed");
    EXPECT_EQ(NSString("First question?"), first->titleLabel()->stringValue());
    EXPECT_EQ(NSString("Go"), first->themeBtn()->title());

    auto second = make<Alert>();
    second->setAlertTitle("Second question?");
    second->present();
    drain();
    // The second alert does not replace the first, and no sheet is attached to the first sheet.
    EXPECT_EQ(first.get(), question());
    EXPECT_EQ(nullptr, window()->attachedSheet()->attachedSheet());
}

}  // namespace
