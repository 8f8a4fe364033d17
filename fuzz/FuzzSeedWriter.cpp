// Writes property lists the way the program writes them, as seeds of the property-list fuzz target:
// a settings file (the user defaults' persistent domain), a tracking record and a list with a
// value of every kind. fuzz/make_seeds.sh runs it.
//
//   fuzz_seed_writer FOLDER

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "installer/engine/InstallerSettings.h"
#include "installer/engine/TrackingRecord.h"
#include "platform/foundation/NSPropertyListSerialization.h"
#include "platform/foundation/NSUserDefaults.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 64;
    }
    fs::path folder = fs::absolute(argv[1]);
    fs::create_directories(folder);

    auto settings = make<NSUserDefaults>(std::vector<NSString>{"VelmoInstaller"},
                                         NSString((folder / "settings.plist").string()));
    settings->setObject("https://127.0.0.1:8443", InstallerSettings::packageServerKey);
    settings->setObject("/tmp/Applications", InstallerSettings::applicationsDirectoryKey);
    settings->setObject(NSPropertyListValue::Array{"en", "zh-Hans"}, "AppleLanguages");
    settings->setBool(true, "GoogleAnalyticsDebugEnabled");
    if (!settings->synchronize()) return 1;

    fs::path home = folder / "data-home";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    writeTrackingRecord();
    fs::rename(home / "VelmoTrack/Velmo Pixo.plist", folder / "tracking-record.plist");
    fs::remove_all(home);

    NSPropertyListValue everyKind = NSPropertyListValue::Dictionary{
        {"boolean", true},
        {"integer", -42},
        {"real", 2.5},
        {"string", "Velmo Pixo <&> \xe2\x9c\x93"},
        {"data", NSPropertyListValue::Bytes{0, 1, 2, 0xff}},
        {"date", NSPropertyListValue::Date{700000000}},
        {"array", NSPropertyListValue::Array{"a", 1, false}},
        {"dictionary", NSPropertyListValue::Dictionary{{"nested", NSPropertyListValue::Array{}}}},
    };
    return NSPropertyListSerialization::writePropertyList(everyKind, NSString((folder / "every-kind.plist").string())) ? 0 : 1;
}
