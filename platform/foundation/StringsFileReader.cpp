/*
 * Turns the bytes of a strings table into a map of keys to values. tableWithContentsOfFile reads
 * the file and passes its bytes to tableWithData, which decodes them to UTF-16 and runs the
 * old-style parser in strings-table mode. A parse failure becomes a read-corrupt error that
 * carries the parser's message, located by `source`.
 */
#include "platform/foundation/StringsFileReader.h"

#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/OldStylePropertyListParser.h"

std::optional<StringsFileReader::Table> StringsFileReader::tableWithData(const NSData& data, const NSString& source,
                                                                         Ref<NSError>* error) {
    OldStylePropertyListParser parser(OldStylePropertyListParser::decodeText(data.bytes(), data.length()),
                                      source.UTF8String());
    auto table = parser.parseStringsTable();
    // The error is built only when the caller asked for one; the empty table is returned either
    // way.
    if (!table && error) *error = NSPropertyListSerialization::readCorruptError(parser.error(), source);
    return table;
}

std::optional<StringsFileReader::Table> StringsFileReader::tableWithContentsOfFile(const NSString& path,
                                                                                   Ref<NSError>* error) {
    Ref<NSData> data = NSData::dataWithContentsOfFile(path, error);
    if (!data) return std::nullopt;
    return tableWithData(*data, path, error);
}
