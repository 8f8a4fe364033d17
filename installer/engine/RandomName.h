#pragma once

// Six random letters and digits, for the hidden names the installer gives its folders beside the
// user's (staging folders, a copy set aside): unpredictable, so that no other program can take the
// name first on purpose.

#include <string>

std::string randomNameSuffix();

// How many names to try before giving up: far more than a collision of six random characters
// ever needs.
inline constexpr int randomNameAttempts = 32;
