#pragma once

// Stands in for the command that grants administrator rights: records its arguments, one per
// line, in $ZR_TEST_RECORD, then by $ZR_FAKE_AUTHORIZATION refuses as pkexec does (126 dismissed,
// 127 not allowed), fails, pretends to succeed, or runs the command it was given.

namespace system_testing {

inline constexpr char kFakePrivilegeCommand[] = R"(#!/bin/sh
printf '%s\n' "$@" > "$ZR_TEST_RECORD"
case "$ZR_FAKE_AUTHORIZATION" in
  dismiss) exit 126 ;;
  deny) exit 127 ;;
  fail) exit 1 ;;
  pretend) exit 0 ;;
  *) exec "$@" ;;
esac
)";

}  // namespace system_testing
