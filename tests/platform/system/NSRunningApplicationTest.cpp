#include "platform/system/NSRunningApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "platform/system/BundleLauncher.h"
#include "tests/platform/system/DemoProduct.h"

namespace {

namespace fs = std::filesystem;
using namespace system_testing;

class NSRunningApplicationTest : public DemoProductTest {
protected:
    // Launches a copy of the product and waits until it has recorded its start.
    pid_t launchCopy(const std::string& name, const std::string& bundleIdentifier) {
        const std::string bundle = copyProduct(name, bundleIdentifier);
        Ref<NSError> error;
        const std::optional<pid_t> pid = BundleLauncher::launch(NSString(bundle), &error);
        if (!pid) {
            ADD_FAILURE() << "launching " << bundle << " failed: " << error->description();
            return -1;
        }
        started(*pid);
        EXPECT_TRUE(waitUntil([&] { return logged(*pid, "args=[]"); })) << "no start line for pid " << *pid;
        bundles[*pid] = bundle;
        return *pid;
    }

    static Ref<NSRunningApplication> withPid(const std::vector<Ref<NSRunningApplication>>& apps, pid_t pid) {
        auto found = std::find_if(apps.begin(), apps.end(), [&](const auto& app) { return app->processIdentifier() == pid; });
        return found == apps.end() ? nullptr : *found;
    }

    std::map<pid_t, std::string> bundles;
};

TEST_F(NSRunningApplicationTest, FindsTheProductByBundleIdentifierAndQuitsItPolitely) {
    const pid_t product = launchCopy("product", "com.velmo.Pixo");
    const pid_t other = launchCopy("other", "com.velmo.Other");
    ASSERT_GT(product, 0);
    ASSERT_GT(other, 0);
    EXPECT_FALSE(fs::exists(sentinel())) << "a shell ran the command substitution in the folder name";

    const std::vector<Ref<NSRunningApplication>> products =
        NSRunningApplication::runningApplicationsWithBundleIdentifier("com.velmo.Pixo");
    for (const auto& app : products) EXPECT_EQ(app->bundleIdentifier(), NSString("com.velmo.Pixo"));
    EXPECT_FALSE(withPid(products, other)) << "a process of another bundle identifier was listed";
    const Ref<NSRunningApplication> found = withPid(products, product);
    ASSERT_TRUE(found) << "the launched product is not listed";
    EXPECT_EQ(found->bundleURL()->path(), NSString(fs::canonical(bundles[product]).string()));
    EXPECT_EQ(found->executableURL()->path(),
              NSString(fs::canonical(bundles[product] + "/Contents/MacOS/VelmoPixo").string()));
    EXPECT_TRUE(withPid(NSRunningApplication::runningApplicationsWithBundleIdentifier("com.velmo.Other"), other));

    EXPECT_FALSE(found->isTerminated());
    EXPECT_TRUE(found->terminate());
    EXPECT_TRUE(waitUntil([&] { return logged(product, "quit"); })) << "the product did not quit on the request";
    EXPECT_TRUE(waitUntil([&] { return found->isTerminated(); }));
    EXPECT_FALSE(found->terminate()) << "a request was sent to a process that has ended";
    EXPECT_FALSE(withPid(NSRunningApplication::runningApplicationsWithBundleIdentifier("com.velmo.Pixo"), product));
}

TEST_F(NSRunningApplicationTest, ForceTerminateEndsTheProductWithoutItsQuitLine) {
    const pid_t product = launchCopy("forced", "com.velmo.Pixo");
    ASSERT_GT(product, 0);
    const Ref<NSRunningApplication> app = NSRunningApplication::runningApplicationWithProcessIdentifier(product);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->bundleIdentifier(), NSString("com.velmo.Pixo"));

    EXPECT_TRUE(app->forceTerminate());
    EXPECT_TRUE(waitUntil([&] { return app->isTerminated(); }));
    EXPECT_FALSE(logged(product, "quit"));
}

TEST_F(NSRunningApplicationTest, AProcessOutsideABundleHasNoBundle) {
    const Ref<NSRunningApplication> self = NSRunningApplication::runningApplicationWithProcessIdentifier(::getpid());
    ASSERT_TRUE(self);
    EXPECT_FALSE(self->bundleIdentifier());
    EXPECT_FALSE(self->bundleURL());
    EXPECT_EQ(self->executableURL()->path(), NSString(fs::read_symlink("/proc/self/exe").string()));
    EXPECT_FALSE(self->isTerminated());
}

}  // namespace
