/*
 * Tests NSWorkspace's openURL and openApplicationAtURL against real child processes. The
 * NSWorkspaceTest fixture writes a shell script as the opener and points the OpenCommand default
 * at it. The script writes its argument count and arguments into a temporary file, then renames it
 * to the path in ZR_TEST_OPENER_RECORD, so a poll never reads a half-written record. Tests poll
 * with waitUntil for that file or for another process's output. CompletionRecorder keeps what the
 * asynchronous completion handler receives, under a mutex, so the test thread can wait for it and
 * check which thread ran it.
 */
#include "platform/system/NSWorkspace.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/system/SystemErrors.h"
#include "tests/platform/system/DemoProduct.h"
#include "tests/platform/system/ScriptBundle.h"

namespace {

namespace fs = std::filesystem;
using namespace system_testing;

// An opener that records how many arguments it got and each of them, one per line.
const char kRecordingOpener[] = R"(#!/bin/sh
printf '%s\n' "$#" "$@" > "$ZR_TEST_OPENER_RECORD.tmp"
mv "$ZR_TEST_OPENER_RECORD.tmp" "$ZR_TEST_OPENER_RECORD"
)";

class NSWorkspaceTest : public testing::Test {
protected:
    // The body runs after every member is initialised, so the opener's path is known when the
    // script is written.
    NSWorkspaceTest() { writeExecutable(opener, kRecordingOpener); }

    // Declared first because opener and openerRecord are built from it, and members initialise in
    // declaration order.
    TemporaryDirectory folder;
    std::string opener = folder / "recording opener";
    std::string openerRecord = folder / "opener record";
    // Lives as long as the fixture, so every opener started during the test writes to this test's
    // record.
    ScopedEnvironment openerRecordVariable{"ZR_TEST_OPENER_RECORD", openerRecord};
};

TEST_F(NSWorkspaceTest, OpenURLHandsTheURLToTheOpenerAsOneArgument) {
    ScopedUserDefaults defaults(folder, {"-OpenCommand", NSString(opener)});
    // Holds percent escapes, quotes, a command substitution, backticks, a query and a fragment.
    // The record must match it byte for byte with a count of 1, so the URL has to reach the opener
    // undecoded, as a single argument, and not pass through a shell.
    const NSString text("https://example.com/contact%20us?topic=install&note='$(touch%20x);%60id%60'#form");
    Ref<NSURL> url = NSURL::URLWithString(text);
    ASSERT_TRUE(url);

    EXPECT_TRUE(NSWorkspace::sharedWorkspace()->openURL(url));
    // openURL answering true does not mean the opener has finished, so the test polls for the
    // record.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(openerRecord); })) << "the opener never ran";
    // The "1" line is the script's $#, followed by the one argument.
    EXPECT_EQ(readText(openerRecord), "1\n" + text.UTF8String() + "\n");
}

TEST_F(NSWorkspaceTest, OpenURLAnswersNoWhenTheOpenerCannotBeStarted) {
    const std::string notExecutable = folder / "not executable";
    writeText(notExecutable, kRecordingOpener);
    // Three ways the start can fail: a name not on the search path, a file without execute
    // permission, and a directory.
    const NSString openers[] = {"zr-no-such-opener", NSString(notExecutable), NSString(folder.path())};
    Ref<NSURL> url = NSURL::URLWithString("https://example.com/");
    for (const NSString& badOpener : openers) {
        SCOPED_TRACE(badOpener.UTF8String());
        // Replaced on each pass and undone at the end of the loop body, so each case sees only its
        // own opener.
        ScopedUserDefaults defaults(folder, {"-OpenCommand", badOpener});
        EXPECT_FALSE(NSWorkspace::sharedWorkspace()->openURL(url));
    }
    EXPECT_FALSE(NSWorkspace::sharedWorkspace()->openURL(nullptr));
    // No attempt may have started the recording script, including the one with a null URL.
    EXPECT_FALSE(fs::exists(openerRecord));
}

TEST_F(NSWorkspaceTest, OpenURLOfAnApplicationBundleLaunchesItInsteadOfTheOpener) {
    ScopedUserDefaults defaults(folder, {"-OpenCommand", NSString(opener)});
    const std::string record = folder / "bundle record";
    ScopedEnvironment recordVariable("ZR_TEST_RECORD", record);
    // The bundle's program writes to ZR_TEST_RECORD, not to the opener record, so the two files
    // tell which one ran.
    const std::string bundle = makeScriptBundle(folder.path(), "Opened By URL", kRecordingProgram);

    EXPECT_TRUE(NSWorkspace::sharedWorkspace()->openURL(NSURL::fileURLWithPath(NSString(bundle), true)));
    EXPECT_TRUE(waitUntil([&] { return fs::exists(record); })) << "the bundle's program never ran";
    // An absent opener record shows the bundle was launched rather than handed to the opener.
    EXPECT_FALSE(fs::exists(openerRecord));
}

// Waits for the completion of openApplicationAtURL and keeps what it was given.
class CompletionRecorder {
public:
    // The handler captures this, so the recorder must stay alive until the handler has run.
    NSWorkspace::OpenApplicationCompletion handler() {
        return [this](NSRunningApplication* application, NSError* error) {
            std::lock_guard lock(mutex_);
            application_ = application;
            error_ = error;
            // Kept so a test can check that the completion did not run on the thread that called
            // openApplicationAtURL.
            thread_ = std::this_thread::get_id();
            done_ = true;
            changed_.notify_all();
        };
    }
    bool wait() {
        std::unique_lock lock(mutex_);
        // The predicate covers a notification sent before the wait began. The call answers false
        // only when kGuard passes with done_ still unset.
        return changed_.wait_for(lock, kGuard, [&] { return done_; });
    }
    // These accessors read without the mutex. They are meaningful only after wait answered true,
    // whose lock makes the handler's writes visible.
    Ref<NSRunningApplication> application() const { return application_; }
    Ref<NSError> error() const { return error_; }
    std::thread::id thread() const { return thread_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    Ref<NSRunningApplication> application_;
    Ref<NSError> error_;
    std::thread::id thread_;
};

class OpenApplicationTest : public DemoProductTest {};

TEST_F(OpenApplicationTest, CompletesOnAnotherThreadWithTheRunningProduct) {
    const std::string bundle = copyProduct("opened");
    auto configuration = NSWorkspaceOpenConfiguration::configuration();
    // "two words" checks that an argument containing a space arrives as one argument.
    configuration->setArguments({"--from-test", "two words"});
    CompletionRecorder completion;
    NSWorkspace::sharedWorkspace()->openApplicationAtURL(NSURL::fileURLWithPath(NSString(bundle), true),
                                                         configuration, completion.handler());
    ASSERT_TRUE(completion.wait()) << "the completion handler never ran";

    // On failure the message shows the error's description, since no application came back.
    ASSERT_TRUE(completion.application()) << completion.error()->description();
    EXPECT_FALSE(completion.error());
    EXPECT_NE(completion.thread(), std::this_thread::get_id());
    const pid_t pid = completion.application()->processIdentifier();
    started(pid);
    EXPECT_EQ(completion.application()->bundleIdentifier(), NSString("com.velmo.Pixo"));
    // The product logs its arguments as a list, so both must appear intact and in order.
    EXPECT_TRUE(waitUntil([&] { return logged(pid, "args=[\"--from-test\",\"two words\"]"); }));
    EXPECT_FALSE(fs::exists(sentinel()));
    // terminate must answer true, and the product must then log that it quit.
    EXPECT_TRUE(completion.application()->terminate());
    EXPECT_TRUE(waitUntil([&] { return logged(pid, "quit"); }));
}

TEST_F(OpenApplicationTest, ReportsAFailedLaunchWithAnError) {
    const std::string bundle = copyProduct("without program");
    // Without its program the bundle is invalid. The error must say so and name the bundle's path.
    fs::remove(bundle + "/Contents/MacOS/VelmoPixo");
    CompletionRecorder completion;
    NSWorkspace::sharedWorkspace()->openApplicationAtURL(NSURL::fileURLWithPath(NSString(bundle), true),
                                                         NSWorkspaceOpenConfiguration::configuration(),
                                                         completion.handler());
    ASSERT_TRUE(completion.wait()) << "the completion handler never ran";

    EXPECT_FALSE(completion.application());
    ASSERT_TRUE(completion.error());
    EXPECT_EQ(completion.error()->code(), SystemInvalidBundleError);
    EXPECT_NE(completion.error()->localizedDescription().UTF8String().find(bundle), std::string::npos);
    // A failed launch also completes off the calling thread.
    EXPECT_NE(completion.thread(), std::this_thread::get_id());
}

}  // namespace
