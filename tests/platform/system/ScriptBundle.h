#pragma once

// Small application bundles made by a test: Contents/Info.plist naming the program and
// Contents/MacOS/<program> holding a shell script, so a test sees what the started program saw.

#include <filesystem>
#include <string>

#include "tests/platform/system/SystemTestSupport.h"

namespace system_testing {

inline std::string infoPlistText(const std::string& bundleIdentifier, const std::string& executableEntry) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleIdentifier</key>\n\t<string>" + bundleIdentifier + "</string>\n" + executableEntry +
           "</dict>\n</plist>\n";
}

inline std::string executableEntry(const std::string& name) {
    return "\t<key>CFBundleExecutable</key>\n\t<string>" + name + "</string>\n";
}

// Makes `<folder>/<name>.app` with the program "program" holding `script`; answers its path.
inline std::string makeScriptBundle(const std::string& folder, const std::string& name, const std::string& script,
                                    const std::string& bundleIdentifier = "com.velmo.ScriptTest") {
    const std::string bundle = folder + "/" + name + ".app";
    std::filesystem::create_directories(bundle + "/Contents/MacOS");
    writeText(bundle + "/Contents/Info.plist", infoPlistText(bundleIdentifier, executableEntry("program")));
    writeExecutable(bundle + "/Contents/MacOS/program", script);
    return bundle;
}

// A program that writes "ran" to the file named by $ZR_TEST_RECORD.
inline const char kRecordingProgram[] = "#!/bin/sh\necho ran > \"$ZR_TEST_RECORD\"\n";

}  // namespace system_testing
