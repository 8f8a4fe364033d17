#include "platform/accessibility/GLibContextPump.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/dispatch/DispatchQueue.h"

namespace {

// Sources that are ready at once (idle sources, due timeouts) are dispatched in this many rounds
// of one main-queue block at most before the rest waits for the next block, so a busy context
// cannot hold the main thread.
constexpr int kRoundsPerBlock = 8;

}  // namespace

GLibContextPump::GLibContextPump() : context_(g_main_context_default()), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (wakeFd_ < 0) throw std::runtime_error(std::string("GLibContextPump: eventfd: ") + std::strerror(errno));
    if (!g_main_context_acquire(context_)) {
        ::close(wakeFd_);
        throw std::runtime_error("GLibContextPump: GLib's default main context is owned by another thread");
    }
    std::thread([this] { watch(); }).detach();
    DispatchQueue::main()->async([this] { serve(); });
}

void GLibContextPump::requery() {
    const std::uint64_t one = 1;
    // A full counter already wakes the poll; nothing else can fail here.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void GLibContextPump::serve() {
    std::vector<GPollFD> fds;
    int priority = 0;
    bool polled = false;
    {
        std::lock_guard lock(mutex_);
        if (pollRequested_ && !pollDone_) return;  // the watcher is still polling: it posts again
        fds.swap(fds_);
        priority = priority_;
        polled = pollDone_;
        pollRequested_ = false;
        pollDone_ = false;
    }
    for (int round = 0; round < kRoundsPerBlock; ++round) {
        if (polled && g_main_context_check(context_, priority, fds.data(), static_cast<gint>(fds.size()))) {
            g_main_context_dispatch(context_);
        }
        const bool readyNow = g_main_context_prepare(context_, &priority);
        int timeout = -1;
        fds.resize(std::max<std::size_t>(fds.size(), 8));
        gint needed = 0;
        while ((needed = g_main_context_query(context_, priority, &timeout, fds.data(), static_cast<gint>(fds.size()))) >
               static_cast<gint>(fds.size())) {
            fds.resize(static_cast<std::size_t>(needed));
        }
        fds.resize(static_cast<std::size_t>(needed));
        polled = true;
        if (!readyNow && timeout != 0) {
            std::lock_guard lock(mutex_);
            fds_ = std::move(fds);
            timeoutMs_ = timeout;
            priority_ = priority;
            pollRequested_ = true;
            requested_.notify_one();
            return;
        }
        for (GPollFD& fd : fds) fd.revents = 0;
    }
    // Still busy: go on in a later block, after the main queue's other work.
    {
        std::lock_guard lock(mutex_);
        fds_ = std::move(fds);
        priority_ = priority;
        pollRequested_ = false;
    }
    DispatchQueue::main()->async([this] { serve(); });
}

void GLibContextPump::watch() {
    std::vector<pollfd> polled;
    for (;;) {
        int timeout = -1;
        {
            std::unique_lock lock(mutex_);
            requested_.wait(lock, [this] { return pollRequested_ && !pollDone_; });
            polled.clear();
            for (const GPollFD& fd : fds_) polled.push_back(pollfd{fd.fd, static_cast<short>(fd.events), 0});
            timeout = timeoutMs_;
        }
        polled.push_back(pollfd{wakeFd_, POLLIN, 0});
        while (::poll(polled.data(), polled.size(), timeout) < 0 && errno == EINTR) {
        }
        if (polled.back().revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t drained = ::read(wakeFd_, &count, sizeof count);
        }
        {
            std::lock_guard lock(mutex_);
            for (std::size_t i = 0; i < fds_.size(); ++i) fds_[i].revents = static_cast<gushort>(polled[i].revents);
            pollDone_ = true;
        }
        DispatchQueue::main()->async([this] { serve(); });
    }
}
