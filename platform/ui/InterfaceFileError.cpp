/*
 * Builds an interface file's load error: the message puts the file, the line and the element
 * before the reason, and each part also stays readable alone.
 */
#include "platform/ui/InterfaceFileError.h"

namespace {

std::string describe(const std::string& file, int line, const std::string& element, const std::string& reason) {
    std::string text = file;
    // A line of 0 is left out, giving "file: reason".
    if (line > 0) text += ":" + std::to_string(line);
    text += ": ";
    if (!element.empty()) text += element + ": ";
    return text + reason;
}

}  // namespace

InterfaceFileError::InterfaceFileError(std::string file, int line, std::string element, const std::string& reason)
    : std::runtime_error(describe(file, line, element, reason)),
      file_(std::move(file)),
      line_(line),
      element_(std::move(element)) {}
