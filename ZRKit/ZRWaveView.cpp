#include "ZRKit/ZRWaveView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/CGMutablePath.h"

OBJC_CLASS_IMPLEMENTATION(ZRWaveView);

namespace {

// The class's own angle function, as registered above when the library is loaded.
const IMP kOwnAlgorithm = class_getMethodImplementation(ZRWaveView::staticClass(), ZRWaveView::objcSel__algorithmOf());

constexpr std::chrono::milliseconds kTick{10};
constexpr double kTickSeconds = 0.01;

// A main-queue timer firing now and every 10 ms, running `step` on the view while it lives.
template <class Step>
Ref<DispatchSourceTimer> startClock(ZRWaveView* view, Step step) {
    auto timer = make<DispatchSourceTimer>(DispatchQueue::main());
    timer->schedule(DispatchTime::now(), kTick);
    timer->setEventHandler([weak = Weak<ZRWaveView>(view), step] {
        if (Ref<ZRWaveView> alive = weak.lock()) step(alive.get());
    });
    timer->resume();
    return timer;
}

}  // namespace

ZRWaveView::ZRWaveView() { __initial(); }

ZRWaveView::ZRWaveView(NSRect frame) : NSView(frame) { __initial(); }

ZRWaveView::~ZRWaveView() {
    // The clocks hold the view weakly; cancelling them here releases their handlers at once.
    if (_timer) _timer->cancel();
    if (_progressTimer) _progressTimer->cancel();
}

void ZRWaveView::__initialImpl() {
    setWantsLayer(true);
    Ref<CAShapeLayer> main = _createLayer();
    Ref<CAShapeLayer> second = _createLayer();
    setWaveLayer(main);
    setAdditiveWave(second);
    setYHeight(progress() * bounds().size.height);
}

Ref<CAShapeLayer> ZRWaveView::_createLayerImpl() {
    Ref<CAShapeLayer> shape = CAShapeLayer::layer();
    shape->setFrame(bounds());
    layer()->addSublayer(shape);
    return shape;
}

void ZRWaveView::setFrameImpl(NSRect frame) {
    NSView::setFrameImpl(frame);
    if (Ref<CAShapeLayer> main = waveLayer()) main->setFrame(bounds());
    if (Ref<CAShapeLayer> second = additiveWave()) second->setFrame(bounds());
    setYHeight(progress() * bounds().size.height);
    __drawWave();
}

bool ZRWaveView::isAnimatingImpl() { return _animating; }
void ZRWaveView::setAnimatingImpl(bool animating) { _animating = animating; }

void ZRWaveView::startImpl() {
    setAnimating(true);
    if (timer()) return;
    setTimer(startClock(this, [](ZRWaveView* view) { view->__drawWave(); }));
}

void ZRWaveView::stopImpl() {
    setAnimating(false);
    if (Ref<DispatchSourceTimer> running = timer()) {
        running->cancel();
        setTimer(nullptr);
    }
}

void ZRWaveView::__drawWaveImpl() {
    if (Ref<CAShapeLayer> main = waveLayer()) _pathForLayer(main, false);
    if (Ref<CAShapeLayer> second = additiveWave()) _pathForLayer(second, true);
}

double ZRWaveView::_algorithmOfImpl(double angle, bool additive) {
    const float theta = static_cast<float>(angle);
    return additive ? std::cos(theta) : std::sin(theta);
}

void ZRWaveView::_pathForLayerImpl(CAShapeLayer* shape, bool additive) {
    const double level = progress();
    const double amplitude = level == 0 || level == 1 ? 0 : waveHeight();
    setOffset(offset() + speed());
    const double phase = 2 * std::numbers::pi * offset();
    const double width = bounds().size.width;
    const double base = yHeight();
    // Without a width there is no wave to sample (the angles would divide by zero): only the
    // closing lines are drawn, from a start point on the bottom.
    const bool sampled = width > 0;
    // A message per point would cost more than its sine: the angle function is looked up once per
    // path, and the class's own one called directly unless the view's class has another.
    const bool ownAlgorithm = class_getMethodImplementation(object_getClass(this), objcSel__algorithmOf()) == kOwnAlgorithm;
    const auto f = [&](double angle) {
        return ownAlgorithm ? _algorithmOfImpl(angle, additive) : _algorithmOf(angle, additive);
    };
    const double startY = sampled ? f(phase / width) * amplitude : 0;

    Ref<CGMutablePath> path = CGPathCreateMutable();
    path->moveToPoint(CGPointMake(0, startY));
    double last = 0;
    for (double x = 0; sampled && x <= width; x += 1) {
        const double y = f((2 * std::numbers::pi * x + phase) / width) * amplitude + base;
        path->addLineToPoint(CGPointMake(x, y));
        last = y;
    }
    path->addLineToPoint(CGPointMake(width, last));
    path->addLineToPoint(CGPointMake(width, 0));
    path->addLineToPoint(CGPointMake(0, 0));
    path->addLineToPoint(CGPointMake(0, startY));
    path->closeSubpath();
    shape->setPath(path);
}

void ZRWaveView::setProgressImpl(double level) { _setProgress(level, true); }

bool ZRWaveView::cancelGlide() {
    Ref<DispatchSourceTimer> glide = progressTimer();
    if (!glide) return false;
    glide->cancel();
    setProgressTimer(nullptr);
    return true;
}

void ZRWaveView::_setProgressImpl(double level, bool cancelClock) {
    if (cancelClock && cancelGlide()) return;
    if (std::isnan(level)) return;
    _progress = std::min(std::max(0.0, level), 1.0);
    setYHeight(bounds().size.height * _progress);
    __drawWave();
    stop();
    start();
}

void ZRWaveView::setProgressWithDurationImpl(double target, double duration) {
    // A target that is not a number would leave a clock counting for ever towards it.
    if (std::isnan(target)) return;
    // No time to glide in (zero, negative, not finite): the level becomes the target at once.
    const bool timed = duration > 0 && std::isfinite(duration);
    const double change = target - progress();
    setProgressDuration(timed ? duration / kTickSeconds : 0);
    setClock(timed ? kTickSeconds * change / duration : 0);
    if (cancelGlide()) return;
    if (!timed) {
        _setProgress(target, false);
        return;
    }
    const double step = change * kTickSeconds / duration;
    setProgressTimer(startClock(this, [step](ZRWaveView* view) { view->glideStep(step); }));
}

void ZRWaveView::glideStep(double step) {
    if (clock() >= progressDuration()) {
        cancelGlide();
        setClock(0);
        return;
    }
    _setProgress(progress() + step, false);
    setClock(clock() + 1);
}

void ZRWaveView::setWaveHeightImpl(double height) {
    _waveHeight = height;
    __drawWave();
}

void ZRWaveView::setAdditiveImpl(bool additive) {
    _additive = additive;
    if (Ref<CAShapeLayer> second = additiveWave()) second->setHidden(!additive);
}

void ZRWaveView::setWaveColorImpl(NSColor* color) {
    _waveColor = color;
    Ref<NSColor> fill = color ? Ref<NSColor>(color) : NSColor::systemRedColor();
    if (Ref<CAShapeLayer> main = waveLayer()) main->setFillColor(fill->CGColor());
}

void ZRWaveView::setAdditiveColorImpl(NSColor* color) {
    _additiveColor = color;
    if (Ref<CAShapeLayer> second = additiveWave()) second->setFillColor(color ? color->CGColor() : nullptr);
}
