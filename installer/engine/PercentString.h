#pragma once

#include "platform/foundation/NSString.h"

// The percentage as the progress screen shows it: below 1 with two decimals and a point ("0.50");
// otherwise with at most `places` decimals in the user's locale ("50", "45.68", "45,5").
NSString percentString(int places, double x);

// A double as its plain decimal description always shows it, with at least one decimal
// ("0.0", "100.0", "45.5").
NSString plainDoubleDescription(double x);
