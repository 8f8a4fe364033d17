#pragma once

// Reading and writing property lists: XML and binary through libplist, and the old-style text
// form (OldStylePropertyListParser). Writing always produces XML. Failures are values: nil or NO,
// with an error of NSCocoaErrorDomain whose description names the file (when there is one) and
// what is wrong. Lists and values whose arrays and dictionaries nest deeper than
// kPropertyListMaximumDepth (PropertyListDepth.h) are neither read nor written.

#include <optional>

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSPropertyListValue.h"

// Property-list error codes of NSCocoaErrorDomain.
enum : NSInteger {
    NSPropertyListReadCorruptError = 3840,
    NSPropertyListWriteInvalidError = 3852,
};

class PLATFORM_API NSPropertyListSerialization {
public:
    enum class Format { XML, Binary, OldStyle };

    // The list in the bytes: binary when they start with "bplist", XML when the first thing after
    // white space is '<', the old-style text form otherwise. `source` names the bytes in errors.
    static std::optional<NSPropertyListValue> propertyListWithData(const NSData& data, Ref<NSError>* error = nullptr,
                                                                   const NSString& source = "property list",
                                                                   Format* format = nullptr);
    // A missing or unreadable file gives the file error of NSData.
    static std::optional<NSPropertyListValue> propertyListWithContentsOfFile(const NSString& path,
                                                                             Ref<NSError>* error = nullptr);
    // A file whose list must be a dictionary (an information list, a settings file); another
    // kind of list is a corrupt one.
    static std::optional<NSPropertyListValue::Dictionary> dictionaryWithContentsOfFile(const NSString& path,
                                                                                      Ref<NSError>* error = nullptr);
    // The old-style text form alone: "(de, en)", "{key = value;}", a bare word, a quoted string.
    static std::optional<NSPropertyListValue> propertyListWithOldStyleText(const NSString& text,
                                                                           Ref<NSError>* error = nullptr,
                                                                           const NSString& source = "text");

    // The value as an XML property list; nil when it holds what the format cannot express (a null).
    static Ref<NSData> dataWithPropertyList(const NSPropertyListValue& value, Ref<NSError>* error = nullptr);
    // Writes the value as XML to the path atomically (a temporary file renamed over the target).
    static bool writePropertyList(const NSPropertyListValue& value, const NSString& path,
                                  Ref<NSError>* error = nullptr);

    // The error of a corrupt list: NSPropertyListReadCorruptError with `message` as its description.
    static Ref<NSError> readCorruptError(const std::string& message, const NSString& path = {});
    // A one-line text of a read or write error that names the file by its full path: the
    // description, after the path unless it already starts with it.
    static std::string messageOfError(const NSError& error);
};
