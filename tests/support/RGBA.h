#pragma once

// A pixel as the window tests read it: red, green, blue and alpha from 0 to 255.

#include <ostream>

struct RGBA {
    int r, g, b, a;
    friend bool operator==(const RGBA&, const RGBA&) = default;
    friend std::ostream& operator<<(std::ostream& os, const RGBA& c) {
        return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
    }
};
