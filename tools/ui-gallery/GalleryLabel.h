#pragma once

// A one-line label of the gallery's windows in one of the shipped faces, sized to its text, at a
// point of its superview.

#include <string>

#include "platform/ui/NSTextField.h"

Ref<NSTextField> galleryLabel(const std::string& text, const char* face, CGFloat size, NSPoint origin);
