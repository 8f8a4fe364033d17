/*
 * Converts a TrackModel to and from a property-list dictionary whose keys match the field names.
 */
#include "installer/engine/TrackModel.h"

NSPropertyListValue TrackModel::encode() const {
    return NSPropertyListValue::Dictionary{
        {"LinkTrack", LinkTrack},
        {"NoYouToBePhoto", NoYouToBePhoto},
        {"ProTrack", ProTrack},
        {"VersionTrack", VersionTrack},
    };
}

std::optional<TrackModel> TrackModel::decode(const NSPropertyListValue& value) {
    if (!value.isDictionary()) return std::nullopt;
    const auto& d = value.dictionary();
    // Returns the value stored under `key`, or null when the key is absent.
    auto find = [&](const char* key) -> const NSPropertyListValue* {
        auto it = d.find(key);
        return it == d.end() ? nullptr : &it->second;
    };
    const auto* link = find("LinkTrack");
    const auto* photo = find("NoYouToBePhoto");
    const auto* pro = find("ProTrack");
    const auto* version = find("VersionTrack");
    // Any missing key, or any value of the wrong type, rejects the whole record. Keys beyond these
    // four are ignored.
    if (!link || !link->isString() || !photo || !photo->isBool() || !pro || !pro->isBool() || !version ||
        !version->isString()) {
        return std::nullopt;
    }
    // Field order matches the struct's declaration order.
    return TrackModel{link->string(), photo->boolValue(), pro->boolValue(), version->string()};
}
