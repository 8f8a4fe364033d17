#pragma once

// A virtual X display of its own for one test: Xvfb started on a display number it picks itself
// (-displayfd), so tests running side by side never share one, and stopped at the end. Works as
// root and needs no authority file: the server accepts its local clients.

#include <string>

class XvfbDisplay {
public:
    // The Xvfb program on PATH; empty when none is installed.
    static std::string program();

    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Starts the server and waits until it takes clients; NO with `error` saying why not.
    bool start(std::string& error);
    // ":N", the value of DISPLAY for clients.
    const std::string& display() const { return display_; }

private:
    int pid_ = 0;
    std::string display_;
};
