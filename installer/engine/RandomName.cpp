/*
 * Builds six characters drawn uniformly from letters and digits with std::random_device.
 */
#include "installer/engine/RandomName.h"

#include <random>

std::string randomNameSuffix() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    // sizeof counts the trailing NUL, so the highest index is 61, which is the final '9'.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix;
    for (int i = 0; i < 6; ++i) suffix += kAlphabet[pick(random)];
    return suffix;
}
