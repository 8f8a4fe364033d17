#pragma once

// The steps under which a failure is shown and reported.
namespace InstallStep {

inline constexpr const char* downloadResult = "download_result";   // downloaderFailed
inline constexpr const char* installFinished = "install_finished"; // installerFailed
inline constexpr const char* startApp = "start_app";               // launchedFailed

}  // namespace InstallStep
