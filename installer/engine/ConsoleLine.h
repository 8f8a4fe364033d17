#pragma once

// The run's single-line diagnostics on standard output, each written with a line feed and flushed
// at once so that they interleave correctly with the progress written to standard error.

#include "platform/foundation/NSString.h"

void writeConsoleLine(const NSString& line);

namespace ConsoleLine {

inline constexpr const char* downloadSucceeded = "下载成功";
inline constexpr const char* downloadFailed = "下载失败";
inline constexpr const char* installSucceeded = "安装成功";
inline constexpr const char* installFailed = "安装失败";
inline constexpr const char* launchSucceeded = "启动成功";
inline constexpr const char* launchFailed = "启动失败";

}  // namespace ConsoleLine
