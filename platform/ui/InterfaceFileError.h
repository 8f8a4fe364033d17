#pragma once

// A failure to load an interface file (a storyboard or a view controller's own file): malformed
// XML, an element that does not belong where it stands, an unknown class, an unknown key, a value
// that cannot be read or set, an id or scene that is referred to but not defined. The message
// names the file, the line and the element:
//
//   /…/Resources/Main.storyboard:14: <view class="Plate">: no class named "Plate"

#include <stdexcept>
#include <string>

#include "platform/Export.h"

class PLATFORM_API InterfaceFileError : public std::runtime_error {
public:
    // `element` is the opening tag as it is shown ("<view class=\"Plate\">"); empty when the
    // failure concerns the whole file.
    InterfaceFileError(std::string file, int line, std::string element, const std::string& reason);

    const std::string& file() const { return file_; }
    // 1 for the first line; 0 when the failure concerns no line (a file that cannot be read).
    int line() const { return line_; }
    const std::string& element() const { return element_; }

private:
    std::string file_;
    int line_;
    std::string element_;
};
