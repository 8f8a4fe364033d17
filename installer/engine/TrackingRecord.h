#pragma once

#include "platform/foundation/NSString.h"

// The folder of the tracking records: the user's Application Support folder joined with
// "VelmoTrack"; empty when there is no such folder.
NSString trackingRecordDirectory();

// Writes the product's tracking record after a successful unpacking: the XML property list
// "<Application Support>/VelmoTrack/Velmo Pixo.plist" holding the source tag "velmo-com" under
// "VersionTrack" and "LinkTrack", replacing any earlier record. Every failure is silent: the run
// goes on to the launch. Main thread.
void writeTrackingRecord();
