#pragma once

// A view's frame as four solver variables, and the edges that constraints are written against.
// Frames here are measured downwards from the top, like a flipped view.

#include <string>

#include "platform/layout/Solver.h"

struct Frame {
    explicit Frame(const std::string& name)
        : left(name + ".left"), top(name + ".top"), width(name + ".width"), height(name + ".height") {}

    layout::Expression right() const { return left + width; }
    layout::Expression bottom() const { return top + height; }
    layout::Expression centerX() const { return left + width / 2; }
    layout::Expression centerY() const { return top + height / 2; }

    layout::Variable left, top, width, height;
};
