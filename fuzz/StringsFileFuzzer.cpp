// Strings tables (`<lang>.lproj/Localizable.strings`) in any of the encodings the reader accepts:
// either a table or an error that says where the text is wrong.

#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/StringsFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Ref<NSError> error;
    auto table = StringsFileReader::tableWithData(NSData(data, size), "fuzz.strings", &error);
    if (table) {
        for (const auto& [key, value] : *table) {
            (void)key.UTF8String();
            (void)value.UTF8String();
        }
    } else {
        FUZZ_CHECK(error, "a table that cannot be read gives an error");
        FUZZ_CHECK(error->localizedDescription().UTF8String().starts_with("fuzz.strings:"),
                   "the error names the source and the line");
    }
    return 0;
}
