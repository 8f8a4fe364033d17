#pragma once

// A collector that takes a connection and then answers only when the test says so: while it
// holds a request, the client's delivery attempt cannot complete.

#include <string>

class StalledCollector {
public:
    StalledCollector();  // listens on a free port of 127.0.0.1; throws std::runtime_error when it cannot
    ~StalledCollector();
    StalledCollector(const StalledCollector&) = delete;
    StalledCollector& operator=(const StalledCollector&) = delete;

    std::string endpoint() const;
    // Accepts the next connection and reads one whole request from it (headers and body); the
    // request's text, or empty when none came within the guard.
    std::string takeRequest();
    // Answers the request taken last with `status` and closes the connection.
    void answer(int status);

private:
    int listener_ = -1;
    int connection_ = -1;
    int port_ = 0;
};
