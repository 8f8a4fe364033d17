// Loads from the package server in each of its modes, and the loads that cannot reach it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/net/NSHTTPURLResponse.h"
#include "platform/net/URLTransfer.h"
#include "tests/platform/net/URLSessionTesting.h"

namespace {


bool isPrefixOf(const std::vector<std::uint8_t>& part, const std::vector<std::uint8_t>& whole) {
    // The size check comes first, so std::equal never reads past the end of whole; an empty part
    // counts as a prefix.
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// "cut_mid_body" for the case of mode "cut-mid-body".
template <class Case>
std::string nameOfMode(const ::testing::TestParamInfo<Case>& test) {
    std::string name = test.param.mode;
    // googletest accepts only letters, digits and underscores in parameter names, hence the
    // replacement.
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// ---- modes that complete ----------------------------------------------------------------

struct SuccessCase {
    const char* mode;
    NSInteger status;
    bool lengthKnown;
    const char* MIMEType;
    bool servesPackage;  // otherwise an error page
};

class CompletedLoad : public URLSessionTest, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(CompletedLoad, DeliversTheWholeBodyInOrder) {
    const SuccessCase& expected = GetParam();
    setMode(expected.mode);
    const Load load = download();
    const DataRecorder::Record record = load.delegate->record();
    expectOrderlyCallbacks(record);
    // The message is built only when the check fails, that is when error is set, so it never
    // dereferences a null error.
    EXPECT_FALSE(record.error) << record.error->localizedDescription().UTF8String();
    EXPECT_FALSE(load.task->error());
    EXPECT_EQ(load.task->state(), NSURLSessionTaskState::Completed);

    // record.response is an NSURLResponse; the ASSERT stops the test if it is not an HTTP
    // response.
    auto* response = dynamic_cast<NSHTTPURLResponse*>(record.response.get());
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(load.task->response().get(), response);
    EXPECT_EQ(response->statusCode(), expected.status);
    EXPECT_EQ(response->MIMEType(), std::optional<NSString>(expected.MIMEType));
    EXPECT_EQ(response->URL()->absoluteString().UTF8String(), server().packageURL());
    const auto size = static_cast<std::int64_t>(record.body.size());
    // In the no-content-length mode the expected value is NSURLResponseUnknownLength, and the
    // task's expected count must match whichever the response reports.
    EXPECT_EQ(response->expectedContentLength(), expected.lengthKnown ? size : NSURLResponseUnknownLength);
    EXPECT_EQ(load.task->countOfBytesExpectedToReceive(), response->expectedContentLength());
    EXPECT_EQ(load.task->countOfBytesReceived(), size);

    if (expected.servesPackage) {
        EXPECT_TRUE(record.body == body()) << "got " << record.body.size() << " bytes of " << body().size();
    } else {
        const std::string page(record.body.begin(), record.body.end());
        EXPECT_NE(page.find("Internal Server Error"), std::string::npos) << page;
    }
    // Every delivered block must be non-empty and no larger than the transfer's block size.
    for (std::size_t blockSize : record.blockSizes) {
        EXPECT_GT(blockSize, 0u);
        EXPECT_LE(blockSize, URLTransfer::kBlockSize);
    }
}

// nameOfMode turns each mode into the test name, for example "no_content_length".
INSTANTIATE_TEST_SUITE_P(Modes, CompletedLoad,
                         ::testing::Values(SuccessCase{"normal", 200, true, "application/zip", true},
                                           SuccessCase{"no-content-length", 200, false, "application/zip", true},
                                           SuccessCase{"slow-drip", 200, true, "application/zip", true},
                                           // The body ends at its declared length; what follows is not read.
                                           SuccessCase{"longer-than-length", 200, true, "application/zip", true},
                                           SuccessCase{"http-500", 500, true, "text/html", false}),
                         nameOfMode<SuccessCase>);

TEST_F(URLSessionTest, ResponseReadsContentTypeAndHeaderFieldsWithoutRegardToCase) {
    setMode("http-500");
    const Load load = download();
    // The new Ref keeps the response alive after the temporary record copy is destroyed at the end
    // of this statement.
    Ref<NSHTTPURLResponse> response(dynamic_cast<NSHTTPURLResponse*>(load.delegate->record().response.get()));
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->textEncodingName(), std::optional<NSString>("utf-8"));
    EXPECT_EQ(response->valueForHTTPHeaderField("CONTENT-TYPE"), std::optional<NSString>("text/html; charset=utf-8"));
    EXPECT_EQ(response->valueForHTTPHeaderField("connection"), std::optional<NSString>("close"));
}

// ---- modes that fail ----------------------------------------------------------------------

struct FailureCase {
    const char* mode;
    double timeoutSeconds;
    NSInteger code;
};

class FailedLoad : public URLSessionTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedLoad, CompletesWithTheURLErrorOfTheFault) {
    const FailureCase& expected = GetParam();
    setMode(expected.mode);
    // The stall modes use a 1 second timeout so they end quickly; the others allow 10.
    const Load load = download(expected.timeoutSeconds);
    const DataRecorder::Record record = load.delegate->record();
    expectOrderlyCallbacks(record);
    expectFailure(load, expected.code, server().packageURL());
    // Whatever arrived before the fault is the body's beginning, and counted.
    EXPECT_TRUE(isPrefixOf(record.body, body()));
    // The fault must come before the end, so a complete body fails the case.
    EXPECT_LT(record.body.size(), body().size());
    EXPECT_EQ(load.task->countOfBytesReceived(), static_cast<std::int64_t>(record.body.size()));
}

INSTANTIATE_TEST_SUITE_P(Modes, FailedLoad,
                         ::testing::Values(FailureCase{"cut-mid-body", 10, NSURLErrorNetworkConnectionLost},
                                           FailureCase{"reset-mid-body", 10, NSURLErrorNetworkConnectionLost},
                                           FailureCase{"stall-after-headers", 1, NSURLErrorTimedOut},
                                           FailureCase{"stall-tls-handshake", 1, NSURLErrorTimedOut},
                                           FailureCase{"redirect-to-http", 10,
                                                       NSURLErrorAppTransportSecurityRequiresSecureConnection},
                                           FailureCase{"redirect-loop", 10, NSURLErrorHTTPTooManyRedirects},
                                           FailureCase{"wrong-cert", 10, NSURLErrorServerCertificateUntrusted}),
                         nameOfMode<FailureCase>);

TEST_F(URLSessionTest, CutBodyDeliversItsFirstHalfBeforeTheError) {
    setMode("cut-mid-body");
    const Load load = download();
    // In the cut-mid-body mode exactly half of the body arrives first.
    EXPECT_EQ(load.delegate->record().body.size(), body().size() / 2);
}

// ---- loads that never reach the package server --------------------------------------------

// A loopback listener that answers every connection with text that is not TLS, then closes.
class NotTLSServer {
public:
    NotTLSServer() {
        // sin_port stays 0, so bind takes a free port, which getsockname then reads back.
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The thread answers at most one connection; when accept fails it returns at once.
        thread_ = std::thread([this] {
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            const char garbage[] = "SSH-2.0-not-a-web-server\r\nthis is not a TLS record at all\r\n";
            // MSG_NOSIGNAL turns a peer that already closed into an error instead of SIGPIPE.
            send(connection, garbage, sizeof garbage - 1, MSG_NOSIGNAL);
            close(connection);
        });
    }
    ~NotTLSServer() {
        // shutdown wakes an accept still blocked when no client connected, so join does not hang.
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A loopback port that was free a moment ago and has no listener.
int closedPort() {
    // The port is bound and read back like the listener's, but listen is never called and the
    // socket is closed, so a connection there should be refused.
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

TEST_F(URLSessionTest, ConnectionRefusedCannotConnectToHost) {
    const std::string url = "https://127.0.0.1:" + std::to_string(closedPort()) + "/package/velmopixo.zip";
    const Load load = start(url);
    ASSERT_TRUE(load.delegate->waitForCompletion());
    expectOrderlyCallbacks(load.delegate->record());
    expectFailure(load, NSURLErrorCannotConnectToHost, url);
}

TEST_F(URLSessionTest, ReservedInvalidHostIsNotFoundWithoutAskingTheNetwork) {
    const std::string url = "https://nonexistent.invalid/package/velmopixo.zip";
    // A long timeout: only the reserved name makes this end at once.
    const Load load = start(url, 600);
    ASSERT_TRUE(load.delegate->waitForCompletion());
    expectFailure(load, NSURLErrorCannotFindHost, url);
}

TEST_F(URLSessionTest, PlainHTTPURLIsRefused) {
    const std::string url = "http://127.0.0.1:" + std::to_string(server().port()) + "/package/velmopixo.zip";
    const Load load = start(url);
    ASSERT_TRUE(load.delegate->waitForCompletion());
    expectFailure(load, NSURLErrorAppTransportSecurityRequiresSecureConnection, url);
    EXPECT_TRUE(load.delegate->record().body.empty());
}

TEST_F(URLSessionTest, ServerCertificateIsUntrustedWithoutTheAdditionalAuthority) {
    // A plain default configuration names no additional authority file, so the test server's
    // certificate is not trusted.
    const Load load = start(server().packageURL(), 10, NSURLSessionConfiguration::defaultSessionConfiguration());
    ASSERT_TRUE(load.delegate->waitForCompletion());
    expectFailure(load, NSURLErrorServerCertificateUntrusted, server().packageURL());
}

TEST_F(URLSessionTest, UnreadableAuthorityFileFailsTheSecureConnection) {
    const std::filesystem::path folder = server().folder() / "authorities.pem";
    std::filesystem::create_directories(folder);
    // The authority file is tried as a missing path and as a directory with a .pem name; the file
    // name, rather than the URL, is what expectFailure gets here.
    for (const std::filesystem::path& unreadable : {server().folder() / "missing.pem", folder}) {
        auto configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
        configuration->setAdditionalTrustedCertificatesFile(unreadable.string());
        const Load load = start(server().packageURL(), 10, configuration);
        ASSERT_TRUE(load.delegate->waitForCompletion()) << unreadable;
        expectFailure(load, NSURLErrorSecureConnectionFailed, unreadable.filename().string());
    }
}

// Sets environment variables for its lifetime (none of the test's own threads reads them then).
class ScopedEnvironment {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // Every call saves the value from before it, so a name set twice still gets its original
        // value back.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        // A null value removes the variable for the lifetime of this object.
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // Restoring in reverse order leaves each name with the value saved before its first set.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(URLSessionTest, HTTPSProxyFromTheEnvironmentIsUsed) {
    const std::string proxy = "http://127.0.0.1:" + std::to_string(closedPort());
    ScopedEnvironment environment;
    // Both spellings are set and both no_proxy forms are cleared, so the environment offers no way
    // to skip the proxy.
    environment.set("https_proxy", proxy.c_str());
    environment.set("HTTPS_PROXY", proxy.c_str());
    environment.set("no_proxy", nullptr);
    environment.set("NO_PROXY", nullptr);
    // The server itself would answer; the proxy named by the environment does not.
    const Load load = start(server().packageURL());
    ASSERT_TRUE(load.delegate->waitForCompletion());
    // The proxy port has no listener, so the failure comes from the proxy rather than from the
    // server.
    expectFailure(load, NSURLErrorCannotConnectToHost, server().packageURL());
}

TEST_F(URLSessionTest, ServerThatDoesNotSpeakTLSFailsTheSecureConnection) {
    // notTLS outlives the load; its destructor joins the thread after the test's checks.
    NotTLSServer notTLS;
    const std::string url = "https://127.0.0.1:" + std::to_string(notTLS.port()) + "/package/velmopixo.zip";
    const Load load = start(url);
    ASSERT_TRUE(load.delegate->waitForCompletion());
    expectFailure(load, NSURLErrorSecureConnectionFailed, url);
}

}  // namespace
