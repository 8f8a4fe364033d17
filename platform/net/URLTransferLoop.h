#pragma once

// A session's transfer thread: one libcurl multi handle driving all of the session's loads, so a
// session costs one thread however many tasks it runs. The thread starts with the first task
// resumed and sleeps in curl_multi_poll between network events; other threads reach it through
// a queue of newly resumed tasks and curl_multi_wakeup (the one libcurl call that is made from
// other threads). Easy handles are made, driven and cleaned up on this thread only.
//
// The thread keeps the object alive while it runs and ends after stop() once no transfer is left.
// At process exit, threads still running drop their transfers and end, and exit waits for them
// (a little while at most): libcrypto's exit handler frees what a running TLS connection uses.

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/URLTransfer.h"

class URLTransferLoop : public std::enable_shared_from_this<URLTransferLoop> {
public:
    // The transfers trust the authorities of the file besides the system's and fail when reading
    // stays below lowSpeedLimit bytes per second for a whole timeout interval.
    URLTransferLoop(std::string additionalTrustedCertificatesFile, std::int64_t lowSpeedLimit);
    ~URLTransferLoop();
    URLTransferLoop(const URLTransferLoop&) = delete;
    URLTransferLoop& operator=(const URLTransferLoop&) = delete;

    // Takes a task that was resumed for the first time; starts the thread when it is not running.
    // Any thread.
    void start(Ref<NSURLSessionTask> task);
    // Makes the thread look at its tasks again (a state change, a response answer, a delivered
    // block). Any thread.
    void wake();
    // Lets the thread end once its transfers are done. Any thread; does not wait.
    void stop();

private:
    // Ends every running thread and waits for them; runs at exit, before libcrypto's handler.
    static void finishAllAtExit();
    static void registerExitHandler();

    void run();
    void serve(CURLM* multi);
    void startTransfers(CURLM* multi, std::vector<Ref<NSURLSessionTask>> tasks);
    void readFinishedTransfers(CURLM* multi);
    void completeTransfers();
    int pollTimeoutMilliseconds() const;
    const URLTransferTrust& trust();

    const std::string additionalTrustedCertificatesFile_;
    const std::int64_t lowSpeedLimit_;

    std::mutex mutex_;
    std::vector<Ref<NSURLSessionTask>> incoming_;
    bool stopping_ = false;
    bool abandoned_ = false;  // the process is exiting: end without finishing the transfers
    CURLM* multi_ = nullptr;  // set while the thread runs, for wake()
    std::thread thread_;

    // Transfer thread only.
    std::vector<std::unique_ptr<URLTransfer>> transfers_;
    std::unique_ptr<URLTransferTrust> trust_;
};
