#pragma once

// The text of a key of the installer's string tables, in the user's language:
// - the first preferred language ("AppleLanguages" of the user defaults) picks the table by its
//   language code ("de" for "de-DE"), when the bundle has that localization;
// - a Chinese first language, a language the bundle lacks and an empty list read English;
// - without a list (or with one that holds other than strings) the bundle's own search order
//   decides.
// A key missing from the table reads as the key itself.

#include "platform/foundation/NSString.h"

NSString localized(const NSString& key);
