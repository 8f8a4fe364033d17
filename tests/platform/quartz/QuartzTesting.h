#pragma once

// Shared helpers of the layer and animation tests: a manual media clock and readers of shown
// values.

#include <gtest/gtest.h>

#include <memory>

#include "platform/dispatch/ManualClock.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSValue.h"
#include "platform/quartz/CALayer.h"

// Installs a manual clock for the test, so animations stand still until advanced.
class ManualMediaClockTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = DispatchClock::install(clock); }
    void TearDown() override { DispatchClock::install(previous_); }
    void advance(double seconds) { clock->advance(seconds); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

private:
    std::shared_ptr<DispatchClock> previous_;
};

inline double shownNumber(CALayer* layer, const char* keyPath) {
    Ref<NSObject> value = layer->presentationValueForKeyPath(keyPath);
    EXPECT_TRUE(value && value->isKindOfClass(NSNumber::staticClass())) << keyPath << " has no number";
    return value && value->isKindOfClass(NSNumber::staticClass()) ? static_cast<NSNumber*>(value.get())->doubleValue() : 0;
}

template <class T>
T shownValue(CALayer* layer, const char* keyPath) {
    Ref<NSObject> value = layer->presentationValueForKeyPath(keyPath);
    EXPECT_TRUE(value && value->isKindOfClass(NSValue::staticClass())) << keyPath << " has no boxed value";
    return value && value->isKindOfClass(NSValue::staticClass()) ? static_cast<NSValue*>(value.get())->get<T>() : T{};
}

inline Ref<NSNumber> number(double value) { return NSNumber::numberWithDouble(value); }
