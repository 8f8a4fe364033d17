#pragma once

// A folder of code and resources. Two layouts are known:
//   - an application bundle, `X.app/Contents/{Info.plist, MacOS/<program>, Resources/}`: any
//     folder with a `Contents` folder inside;
//   - a plain folder (a program's folder, a `<lang>.lproj` folder): its resources, strings
//     tables and `Info.plist` lie directly inside it.
// The main bundle is the application bundle that holds the running program, so the program
// finds its resources in the build tree and in an installed copy alike; a program outside any
// bundle (a test program) has its own folder as main bundle.
//
// Localized resources live in `<lang>.lproj` folders of the resource folder. The languages are
// searched in the order of localizationSearchOrder(): the user's preferred languages (the
// "AppleLanguages" array of the standard user defaults), each as given ("de-DE"), with '_'
// ("de_DE") and as its language code ("de"), then the development region.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/foundation/NSPropertyListValue.h"

class PLATFORM_API NSBundle : public NSObject {
    OBJC_CLASS(NSBundle, NSObject)
public:
    NSBundle() = default;
    explicit NSBundle(NSString path);

    static Ref<NSBundle> mainBundle();
    // Makes `bundle` the main bundle (tests, tools that work on another program's bundle); nil
    // returns to the bundle of the running program.
    static void setMainBundle(Ref<NSBundle> bundle);
    // The bundle folder of a program: X for X/Contents/MacOS/<program>, else the program's folder.
    static NSString bundlePathOfProgram(const NSString& programPath);
    // The bundle of the folder at path, the same object for the same path; nil when there is no
    // folder there.
    static Ref<NSBundle> bundleWithPath(const NSString& path);

    const NSString& bundlePath() const { return path_; }
    // `Contents/Resources` of an application bundle, the folder itself otherwise.
    NSString resourcePath() const;

    // The contents of the information property list, read once: an empty dictionary when the
    // bundle has none, and when it is malformed (which is reported once on the standard error).
    NSPropertyListValue infoDictionary() const;
    std::optional<NSPropertyListValue> objectForInfoDictionaryKey(const NSString& key) const;
    // "CFBundleIdentifier" of the information property list, when it is a string.
    std::optional<NSString> bundleIdentifier() const;
    // "CFBundleDevelopmentRegion" of the information property list, else "en".
    NSString developmentLocalization() const;
    // The localizations whose `<name>.lproj` folder exists, most preferred first.
    std::vector<NSString> localizationSearchOrder() const;

    // The path of `name.type` (just `name` when type is empty): in the resource folder (or its
    // subfolder `directory`), else in the localization folders in search order; nil when absent.
    // Localization folders themselves are resources of type "lproj".
    std::optional<NSString> pathForResource(const NSString& name, const NSString& type) const;
    std::optional<NSString> pathForResource(const NSString& name, const NSString& type,
                                            const NSString& directory) const;

    // The text for key in the strings table `table` ("Localizable" when empty), found as the
    // resource `<table>.strings`. A missing key, table or file gives `value` when it is not empty,
    // else the key itself. A malformed table is reported once on the standard error and then
    // reads as empty. Tables are read once and kept.
    NSString localizedStringForKey(const NSString& key, const NSString& value, const NSString& table) const;

private:
    // `Contents` of an application bundle, the folder itself otherwise.
    NSString contentsPath() const;
    using StringsTable = std::map<NSString, NSString>;
    std::shared_ptr<const StringsTable> tableAtPath(const NSString& path) const;

    NSString path_;
    mutable std::mutex lock_;
    mutable std::optional<NSPropertyListValue> info_;
    mutable std::map<NSString, std::shared_ptr<const StringsTable>> tables_;
};
