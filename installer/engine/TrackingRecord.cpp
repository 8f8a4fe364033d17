/*
 * Locates the user's Application Support folder and writes a small property list into a subfolder
 * of it.
 */
#include "installer/engine/TrackingRecord.h"

#include "installer/engine/ProductConstants.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSPropertyListSerialization.h"

NSString trackingRecordDirectory() {
    auto folders = NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true);
    // An empty string signals that there is no such folder, and writeTrackingRecord returns early
    // on it.
    if (folders.empty()) return {};
    return folders.front().stringByAppendingPathComponent("VelmoTrack");
}

void writeTrackingRecord() {
    NSString folder = trackingRecordDirectory();
    if (folder.isEmpty()) return;
    NSFileManager* files = NSFileManager::defaultManager();
    if (!files->fileExistsAtPath(folder)) files->createDirectoryAtPath(folder, true);

    // The bundle name loses its extension and gains ".plist" to name the record file.
    NSString name = NSString(ProductConstants::productBundleName).stringByDeletingPathExtension();
    NSString path = folder.stringByAppendingPathComponent(name.stringByAppendingPathExtension("plist"));
    // An existing record is removed before the new one is written. The results of creating,
    // removing and writing are not checked.
    if (files->fileExistsAtPath(path)) files->removeItemAtPath(path);

    // Holds only the two string entries, both set to the same tag.
    NSPropertyListValue record = NSPropertyListValue::Dictionary{
        {"VersionTrack", "velmo-com"},
        {"LinkTrack", "velmo-com"},
    };
    NSPropertyListSerialization::writePropertyList(record, path);
}
