#pragma once

// The full install tracking record as the product reads it. The installer's own writer does not go
// through this type: it writes only the two string entries (see writeTrackingRecord).

#include <optional>

#include "platform/foundation/NSPropertyListValue.h"

struct TrackModel {
    NSString LinkTrack;
    bool NoYouToBePhoto = false;
    bool ProTrack = false;
    NSString VersionTrack;

    // Encodes each property under a key equal to its name.
    NSPropertyListValue encode() const;
    // Decoding requires all four keys with values of their types.
    static std::optional<TrackModel> decode(const NSPropertyListValue& value);
};
