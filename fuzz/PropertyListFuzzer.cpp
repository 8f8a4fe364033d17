// Property lists as the program reads them from files a user can edit (the settings file, the
// tracking record, information property lists): XML, binary and the old-style text form. A list
// that reads is written back as XML and must read again as the same value. Two kinds of value
// cannot compare so: a NaN is never equal to itself, and XML writes dates in whole seconds (a
// binary list's date may hold a fraction); a list with either must write the same XML again.

#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSPropertyListSerialization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Ref<NSError> error;
    auto value = NSPropertyListSerialization::propertyListWithData(NSData(data, size), &error, "fuzz.plist");
    if (!value) {
        FUZZ_CHECK(error, "a list that cannot be read gives an error");
        return 0;
    }
    Ref<NSData> written = NSPropertyListSerialization::dataWithPropertyList(*value, &error);
    if (!written) return 0;  // a value XML cannot express
    auto again = NSPropertyListSerialization::propertyListWithData(*written, &error, "written.plist");
    FUZZ_CHECK(again, "a written list reads again");
    std::string_view text(reinterpret_cast<const char*>(written->bytes()), written->length());
    if (text.find("<real>nan</real>") != std::string_view::npos || text.find("<date>") != std::string_view::npos) {
        Ref<NSData> rewritten = NSPropertyListSerialization::dataWithPropertyList(*again, &error);
        FUZZ_CHECK(rewritten && rewritten->isEqualToData(*written), "a list with a NaN or a date writes the same again");
        return 0;
    }
    FUZZ_CHECK(*again == *value, "a written list reads as the value it was written from");
    return 0;
}
