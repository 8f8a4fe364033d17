/*
 * Turns the installer's argv into a HeadlessOptions. Mode switches and the retry count become
 * fields, while settings options and "-Key value" pairs are collected as arguments for the user
 * defaults. parse walks the arguments once, left to right, and an option that takes a value
 * consumes the next argument. The first bad argument ends parsing with nullopt and a one-line
 * reason in `error`. usage gives the help text for --help.
 */
#include "installer/shell/HeadlessOptions.h"

#include <cstdlib>
#include <cstring>

#include "installer/engine/InstallerSettings.h"

// The answer is a string literal with static storage, so a caller may keep the pointer. It lists
// the options parse accepts and the exit statuses of the headless run.
const char* HeadlessOptions::usage() {
    return "Usage: VelmoInstaller [options]\n"
           "\n"
           "Installs Velmo Pixo: downloads the package, unpacks it into the applications folder and\n"
           "starts the product. Without --headless the installer opens its window.\n"
           "\n"
           "Options:\n"
           "  --headless               run the whole install on the console, as a user who accepted\n"
           "                           the agreement; progress on standard error\n"
           "  --replace                replace an installed copy (otherwise an installed copy stops\n"
           "                           the headless run with exit status 3)\n"
           "  --retries N              after a failure, retry up to N times from the failed step\n"
           "  --package-server URL     scheme, host and port of the package server\n"
           "                           (setting VelmoPackageServer, default https://download.velmo.com)\n"
           "  --applications-dir DIR   the folder to install into\n"
           "                           (setting VelmoApplicationsDirectory, default ~/Applications)\n"
           "  --ca-file PEM            an extra trusted certificate authority for the package server\n"
           "                           (setting VelmoTrustedCAFile)\n"
           "  --help                   show this text\n"
           "  --version                show the installer's version\n"
           "\n"
           "Settings (user defaults; give them as \"-Key value\" or keep them in\n"
           "$XDG_CONFIG_HOME/com.velmo.installer.plist):\n"
           "  VelmoPackageServer, VelmoApplicationsDirectory, VelmoTrustedCAFile,\n"
           "  VelmoPackagePublicKey      base64 Ed25519 key: the package must then carry a valid\n"
           "                             signature at its URL plus \".sig\"\n"
           "  VelmoMaximumPackageSize    the most bytes a package sent without a length may have\n"
           "                             (default 4294967296)\n"
           "  AnalyticsEndpoint, AnalyticsMeasurementId, AnalyticsApiSecret, AnalyticsCAFile\n"
           "                             the usage-event collector (overriding Analytics.plist)\n"
           "  AppleLanguages             preferred languages, e.g. -AppleLanguages '(de, en)'\n"
           "\n"
           "Exit status of --headless: 0 the product was started; 1 a step failed (the last line\n"
           "on standard error is \"failed: step=<step> reason=<reason>\"); 2 the installed copy could\n"
           "not be removed; 3 a copy is installed and --replace was not given; 4 another installer is\n"
           "running for this user; 64 a bad command line or package server setting. Stopped by a\n"
           "signal (SIGINT, SIGTERM, SIGHUP) it first puts back a copy it was replacing.\n";
}

std::optional<HeadlessOptions> HeadlessOptions::parse(int argc, const char* const* argv, std::string& error) {
    HeadlessOptions options;
    // The defaults arguments begin with the program name, the way argv does. When argc is 0 a
    // fixed name is used, so the pairs after it always begin at the second element.
    options.defaultsArguments.push_back(argc > 0 ? argv[0] : "VelmoInstaller");
    // Gives an option the same "-Key value" shape as a pass-through pair, so both reach the user
    // defaults the same way. For example, --ca-file x.pem adds "-" plus trustedCAFileKey, then
    // "x.pem".
    auto setting = [&](const char* key, const char* value) {
        options.defaultsArguments.push_back(std::string("-") + key);
        options.defaultsArguments.push_back(value);
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the option's value by moving i past it, so the loop does not read the value again
        // as an option. At the end of argv it records "<arg> needs a value" and answers nullptr,
        // and each caller then answers nullopt.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--replace") {
            options.replace = true;
        } else if (arg == "--retries") {
            const char* v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            // Reads the value in base 10. The check below rejects an empty value (!*v), trailing
            // text (*end), negatives and anything over 1000. So "5" gives 5, while "", "-1", "3x"
            // and "1001" fail. A value too large for long comes back as LONG_MAX and fails too.
            long n = std::strtol(v, &end, 10);
            if (!*v || *end || n < 0 || n > 1000) {
                error = "--retries takes a number from 0 to 1000, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            // The cast loses nothing, because n is already between 0 and 1000.
            options.retries = static_cast<int>(n);
        } else if (arg == "--package-server") {
            const char* v = value();
            if (!v) return std::nullopt;
            setting(InstallerSettings::packageServerKey, v);
        } else if (arg == "--applications-dir") {
            const char* v = value();
            if (!v) return std::nullopt;
            setting(InstallerSettings::applicationsDirectoryKey, v);
        } else if (arg == "--ca-file") {
            const char* v = value();
            if (!v) return std::nullopt;
            setting(InstallerSettings::trustedCAFileKey, v);
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-' && i + 1 < argc) {
            options.defaultsArguments.push_back(arg);
            options.defaultsArguments.push_back(argv[++i]);
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Options may repeat: a later --retries replaces the count, and a repeated setting adds its
    // pair again.
    return options;
}
