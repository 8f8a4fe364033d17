#pragma once

// ZRWaveView: a liquid level. The view is filled from its bottom up to `progress` (0…1) of its
// height, and the surface is a sine wave of `waveHeight` points with one period across the width.
// While animating, a 10 ms main-queue clock moves the wave by `speed` points per computation
// (two per tick: the main wave, then the second one). With `additive` a second, cosine wave is
// shown above the main one in `additiveColor`.
//
// `setProgress:` jumps to a level and (re)starts the wave clock; `setProgress:duration:` glides
// there in 10 ms steps. A plain `setProgress:` during a glide only ends the glide where it stands
// (its value is dropped; a second call applies), and another `setProgress:duration:` during a
// glide likewise only cancels it.
//
// Both clocks hold the view weakly: a view whose superview lets it go stops with it, without a
// `stop`. A glide of no time (zero, negative or not finite) jumps to its target at once, and a
// level or target that is not a number is ignored.
//
// Created in code with a frame, or by class name (then initWithFrame:/initWithCoder: size it).

#include "ZRKit/ZRKitExport.h"
#include "platform/dispatch/DispatchSourceTimer.h"
#include "platform/graphics/NSColor.h"
#include "platform/quartz/CAShapeLayer.h"
#include "platform/ui/NSView.h"

class ZRKIT_API ZRWaveView : public NSView {
    OBJC_CLASS(ZRWaveView, NSView)
public:
    ZRWaveView();
    explicit ZRWaveView(NSRect frame);
    ~ZRWaveView() override;

    // The main wave (drawn first, below) and the second one; the view's layer owns both.
    OBJC_PROPERTY(Weak<CAShapeLayer>, waveLayer, setWaveLayer)
    OBJC_PROPERTY(Weak<CAShapeLayer>, additiveWave, setAdditiveWave)
    // Horizontal phase in points; grows by `speed` at every path computation.
    OBJC_PROPERTY(double, offset, setOffset)
    // The centre line of the wave above the bottom: progress × height.
    OBJC_PROPERTY(double, yHeight, setYHeight)
    // The wave clock while animating.
    OBJC_PROPERTY(Ref<DispatchSourceTimer>, timer, setTimer)
    OBJC_IVAR(bool, _animating)
    OBJC_METHOD(bool, isAnimating, "isAnimating")
    OBJC_METHOD(void, setAnimating, "setAnimating:", bool)
    OBJC_PROPERTY_ATTRIBUTES(animating, "TB,N,GisAnimating,V_animating")
    // The clock of a running glide, its number of steps and its step counter.
    OBJC_PROPERTY(Ref<DispatchSourceTimer>, progressTimer, setProgressTimer)
    OBJC_PROPERTY(double, progressDuration, setProgressDuration)
    OBJC_PROPERTY(double, clock, setClock)
    // Amplitude in points; redraws.
    OBJC_PROPERTY_CUSTOM_SETTER(double, waveHeight, setWaveHeight)
    // The level, kept in [0, 1]; setting it is `_setProgress:cancelClock:` with YES.
    OBJC_PROPERTY_CUSTOM_SETTER(double, progress, setProgress)
    // Glides from the current level to `target` over `duration` seconds.
    OBJC_METHOD_AS(void, setProgress, setProgressWithDuration, "setProgress:duration:", double, double)
    // Points added to `offset` per path computation.
    OBJC_PROPERTY(double, speed, setSpeed)
    // Shows or hides the second wave.
    OBJC_PROPERTY_CUSTOM_SETTER(bool, additive, setAdditive)
    // The main wave's fill; red when set to nil (opaque black before any is set).
    OBJC_PROPERTY_CUSTOM_SETTER(Ref<NSColor>, waveColor, setWaveColor)
    // The second wave's fill; none when set to nil.
    OBJC_PROPERTY_CUSTOM_SETTER(Ref<NSColor>, additiveColor, setAdditiveColor)

    // Runs the wave clock (a second start keeps the one clock); `stop` freezes the wave.
    OBJC_METHOD(void, start, "start")
    OBJC_METHOD(void, stop, "stop")

    // Resizes both wave layers to the bounds and redraws at the new height.
    OBJC_OVERRIDE(void, setFrame, NSRect)

    // ---- machinery, public for the class's own use ----
    // Makes the view layer-backed with its two wave layers.
    OBJC_METHOD(void, __initial, "__initial")
    // A shape layer of the view's bounds, added to the view's layer.
    OBJC_METHOD(Ref<CAShapeLayer>, _createLayer, "_createLayer")
    // Recomputes both waves.
    OBJC_METHOD(void, __drawWave, "__drawWave")
    // Advances `offset` by `speed` and sets the layer's path: the wave (sine, or cosine when
    // `additive`) sampled at every point of the width, filled down to the bottom.
    OBJC_METHOD(void, _pathForLayer, "_pathForLayer:additive:", CAShapeLayer*, bool)
    // cos θ when `additive`, else sin θ, in single precision.
    OBJC_METHOD(double, _algorithmOf, "_algorithmOf:additive:", double, bool)
    // Applies a level (clamped to [0, 1]) and restarts the wave clock; with `cancelClock` a running
    // glide is only ended.
    OBJC_METHOD(void, _setProgress, "_setProgress:cancelClock:", double, bool)

private:
    // Cancels the glide's clock, if one runs; answers whether one did.
    bool cancelGlide();
    // One tick of a glide of `step` per tick.
    void glideStep(double step);
};
