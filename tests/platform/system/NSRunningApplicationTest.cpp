/*
 * Tests NSRunningApplication's lookups by bundle identifier and by process id, and its terminate
 * and forceTerminate, against real processes. These are copies of the demo product started through
 * BundleLauncher, copies of /bin/sleep inside hand-made bundles, and the test process itself. Each
 * product launch waits for its start line in the log before any query, and the base fixture's
 * TearDown ends products still running. The table test covers information lists the search must
 * pass over, and skips the cases that need another user unless it runs as root.
 */
#include "platform/system/NSRunningApplication.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/system/BundleLauncher.h"
#include "tests/platform/system/DemoProduct.h"
#include "tests/platform/system/ScriptBundle.h"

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
        // The pid is recorded before waiting, so TearDown ends the product even if the start line
        // never comes.
        started(*pid);
        // "args=[]" is the start line of a product launched with no arguments.
        EXPECT_TRUE(waitUntil([&] { return logged(*pid, "args=[]"); })) << "no start line for pid " << *pid;
        // The bundle path is kept so that later checks can compare the reported URLs against it.
        bundles[*pid] = bundle;
        return *pid;
    }

    // Returns null when no listed application has the pid, so it serves both presence and absence
    // checks.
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
    // The lookup is expected to report the resolved path, so both sides go through fs::canonical.
    EXPECT_EQ(found->bundleURL()->path(), NSString(fs::canonical(bundles[product]).string()));
    EXPECT_EQ(found->executableURL()->path(),
              NSString(fs::canonical(bundles[product] + "/Contents/MacOS/VelmoPixo").string()));
    EXPECT_TRUE(withPid(NSRunningApplication::runningApplicationsWithBundleIdentifier("com.velmo.Other"), other));

    EXPECT_FALSE(found->isTerminated());
    EXPECT_TRUE(found->terminate());
    // The quit line shows that terminate delivered a request the product handled itself.
    EXPECT_TRUE(waitUntil([&] { return logged(product, "quit"); })) << "the product did not quit on the request";
    EXPECT_TRUE(waitUntil([&] { return found->isTerminated(); }));
    // Once the process has ended, terminate must return false.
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
    // forceTerminate ends the process without giving it the chance to write its quit line.
    EXPECT_FALSE(logged(product, "quit"));
}

constexpr uid_t kNobody = 65534;
constexpr char kProduct[] = "com.velmo.Pixo";

// An information list naming the product, with an array of arrays `depth` deep beside the name.
std::string deepInfoPlist(int depth) {
    std::string nested;
    // Each level adds "<array>" (7 characters) and "</array>" (8 characters), so 60000 levels
    // reserve 900000 characters.
    nested.reserve(static_cast<std::size_t>(depth) * 15);
    for (int i = 0; i < depth; ++i) nested += "<array>";
    for (int i = 0; i < depth; ++i) nested += "</array>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleIdentifier</key>\n\t<string>" + std::string(kProduct) + "</string>\n" +
           executableEntry("program") + "\t<key>Nested</key>\n\t" + nested + "\n</dict>\n</plist>\n";
}

// A copy of the system's sleep program in a bundle of its own, running for 30 seconds (ended
// sooner at the end of the scope), so that /proc names the bundle's program as the process's.
class SleepingBundle {
public:
    // Copies /bin/sleep to the bundle's program and forks. The child exits with 126 if it cannot
    // become kNobody and with 127 if execv fails.
    SleepingBundle(const std::string& bundle, bool asNobody) {
        program_ = bundle + "/Contents/MacOS/program";
        fs::copy_file("/bin/sleep", program_);
        const char* argv[] = {"program", "30", nullptr};
        pid_ = ::fork();
        if (pid_ == 0) {
            // setgroups and setgid need the privilege that setuid gives up, so they must come
            // first.
            if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(126);
            ::execv(program_.c_str(), const_cast<char* const*>(argv));
            ::_exit(127);
        }
    }
    // A pid of zero or less means no child was started. Otherwise the child is killed and then
    // reaped with waitpid.
    ~SleepingBundle() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    SleepingBundle(const SleepingBundle&) = delete;
    SleepingBundle& operator=(const SleepingBundle&) = delete;

    pid_t pid() const { return pid_; }
    // Whether the process runs the bundle's program (it has started it, and not ended).
    bool runs() const {
        std::error_code unreadable;
        // With an error_code, read_symlink yields an empty path when /proc cannot be read, so an
        // ended process gives false. Before exec, exe is still the test binary, which also gives
        // false.
        return fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", unreadable) == fs::canonical(program_);
    }

private:
    std::string program_;
    pid_t pid_ = -1;
};

// One search case: the list to install, whether kNobody runs the program or owns the list, and
// whether the search should find the process.
struct LookupCase {
    const char* name;
    std::string infoPlist;
    bool runByAnotherUser;
    bool listOfAnotherUser;
    bool found;
};

// The search finds the product that the current user runs, and reads no list it should not: not
// one nested deeper than any reader allows (which once stopped the search with a crash), not the
// list of a program another user runs, not a list another user owns. The cases of another user
// need root, who alone can start a program for another user and give away a file.
TEST(RunningApplicationsWithBundleIdentifier, ReadOnlyTheListsThatCouldBeTheProducts) {
    const LookupCase cases[] = {
        {"the product, run by the current user", infoPlistText(kProduct, executableEntry("program")), false, false, true},
        {"an information list nested 60000 deep", deepInfoPlist(60000), false, false, false},
        {"the product, run by another user", infoPlistText(kProduct, executableEntry("program")), true, false, false},
        {"the product's list owned by another user", infoPlistText(kProduct, executableEntry("program")), false, true, false},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only root can start a process as kNobody or give a file to kNobody.
        if ((c.runByAnotherUser || c.listOfAnotherUser) && ::geteuid() != 0) continue;
        TemporaryDirectory folder;
        // Adds search permission for group and others so the program remains reachable when the
        // child runs as kNobody.
        fs::permissions(folder.path(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
        const std::string bundle = folder / "Sleeper.app";
        fs::create_directories(bundle + "/Contents/MacOS");
        writeText(bundle + "/Contents/Info.plist", c.infoPlist);
        if (c.listOfAnotherUser) {
            // The process still runs as the current user, so only the list's owner differs.
            ASSERT_EQ(::chown((bundle + "/Contents/Info.plist").c_str(), kNobody, kNobody), 0);
        }

        SleepingBundle sleeper(bundle, c.runByAnotherUser);
        ASSERT_GT(sleeper.pid(), 0);
        ASSERT_TRUE(waitUntil([&] { return sleeper.runs(); })) << "the program did not start";

        const auto products = NSRunningApplication::runningApplicationsWithBundleIdentifier(kProduct);
        const bool found = std::any_of(products.begin(), products.end(),
                                       [&](const auto& app) { return app->processIdentifier() == sleeper.pid(); });
        EXPECT_EQ(found, c.found);
        // The sleeper must still run, so that a missed process means the search skipped it and not
        // that it had ended.
        EXPECT_TRUE(sleeper.runs()) << "the program ended before the search was over";
    }
}

// The test process has no bundle, yet its executable URL is still the target of /proc/self/exe.
TEST_F(NSRunningApplicationTest, AProcessOutsideABundleHasNoBundle) {
    const Ref<NSRunningApplication> self = NSRunningApplication::runningApplicationWithProcessIdentifier(::getpid());
    ASSERT_TRUE(self);
    EXPECT_FALSE(self->bundleIdentifier());
    EXPECT_FALSE(self->bundleURL());
    EXPECT_EQ(self->executableURL()->path(), NSString(fs::read_symlink("/proc/self/exe").string()));
    EXPECT_FALSE(self->isTerminated());
}

}  // namespace
