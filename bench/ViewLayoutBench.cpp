// Constraint layout through the view API on a 30-view screen: a form of ten rows, each a label, a
// text field and a button, in a 640 × 480 view. Each row has its own edges against the screen and
// its neighbours, sizes from intrinsic content sizes with hugging and compression resistance, and
// a few inequalities; the engine measures the texts as part of the solve.
//
//   BM_LayOutScreenFromScratch  activating the screen's constraints and the first layout pass,
//                               which makes the engine, measures every view and solves
//   BM_ChangeOneConstant        a new constant for one constraint and the layout pass after it

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NSButton.h"
#include "platform/ui/NSTextField.h"

namespace {

Ref<NSLayoutConstraint> relate(NSView* a, NSLayoutAttribute attribute, NSLayoutRelation relation, NSView* b,
                               NSLayoutAttribute otherAttribute, CGFloat c) {
    return NSLayoutConstraint::constraintWithItem(a, attribute, relation, b, otherAttribute, 1, c);
}

Ref<NSLayoutConstraint> equal(NSView* a, NSLayoutAttribute attribute, NSView* b, NSLayoutAttribute otherAttribute,
                              CGFloat c = 0) {
    return relate(a, attribute, NSLayoutRelationEqual, b, otherAttribute, c);
}

Ref<NSLayoutConstraint> atLeast(NSView* a, NSLayoutAttribute attribute, CGFloat c) {
    return relate(a, attribute, NSLayoutRelationGreaterThanOrEqual, nullptr, attribute, c);
}

struct FormScreen {
    static constexpr int kRows = 10;

    FormScreen() {
        NSView* previousLabel = nullptr;
        for (int row = 0; row < kRows; ++row) {
            const std::string n = std::to_string(row + 1);
            auto label = NSTextField::labelWithString(NSString("Setting " + n));
            auto field = make<NSTextField>();
            field->setStringValue(NSString("value " + n));
            auto button = make<NSButton>();
            button->setTitle("Choose…");
            for (NSView* view : {static_cast<NSView*>(label.get()), static_cast<NSView*>(field.get()),
                                 static_cast<NSView*>(button.get())}) {
                view->setTranslatesAutoresizingMaskIntoConstraints(false);
                root->addSubview(view);
            }
            labelIndents.push_back(equal(label, NSLayoutAttributeLeading, root, NSLayoutAttributeLeading, 20));
            constraints.push_back(labelIndents.back());
            constraints.push_back(previousLabel
                                      ? equal(label, NSLayoutAttributeTop, previousLabel, NSLayoutAttributeBottom, 14)
                                      : equal(label, NSLayoutAttributeTop, root, NSLayoutAttributeTop, 20));
            constraints.push_back(atLeast(label, NSLayoutAttributeWidth, 60));
            constraints.push_back(equal(field, NSLayoutAttributeLeading, label, NSLayoutAttributeTrailing, 8));
            constraints.push_back(equal(field, NSLayoutAttributeCenterY, label, NSLayoutAttributeCenterY));
            constraints.push_back(atLeast(field, NSLayoutAttributeWidth, 100));
            constraints.push_back(equal(button, NSLayoutAttributeLeading, field, NSLayoutAttributeTrailing, 8));
            constraints.push_back(equal(button, NSLayoutAttributeCenterY, field, NSLayoutAttributeCenterY));
            constraints.push_back(equal(button, NSLayoutAttributeTrailing, root, NSLayoutAttributeTrailing, -20));
            previousLabel = label;
        }
        constraints.push_back(relate(root, NSLayoutAttributeBottom, NSLayoutRelationGreaterThanOrEqual, previousLabel,
                                     NSLayoutAttributeBottom, 20));
    }

    Ref<NSView> root = make<NSView>(NSMakeRect(0, 0, 640, 480));
    std::vector<Ref<NSLayoutConstraint>> constraints;
    std::vector<Ref<NSLayoutConstraint>> labelIndents;
};

void BM_LayOutScreenFromScratch(benchmark::State& state) {
    std::size_t constraints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            FormScreen screen;
            constraints = screen.constraints.size();
            state.ResumeTiming();
            NSLayoutConstraint::activateConstraints(screen.constraints);
            screen.root->layoutSubtreeIfNeeded();
            benchmark::DoNotOptimize(screen.root->subviews().back()->frame());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["views"] = FormScreen::kRows * 3;
    state.counters["constraints"] = static_cast<double>(constraints);
}
BENCHMARK(BM_LayOutScreenFromScratch)->Unit(benchmark::kMicrosecond);

void BM_ChangeOneConstant(benchmark::State& state) {
    FormScreen screen;
    NSLayoutConstraint::activateConstraints(screen.constraints);
    screen.root->layoutSubtreeIfNeeded();
    NSLayoutConstraint* indent = screen.labelIndents[4];
    const CGFloat constants[2] = {20, 35};
    int current = 0;
    for (auto _ : state) {
        current = 1 - current;
        indent->setConstant(constants[current]);
        screen.root->layoutSubtreeIfNeeded();
        benchmark::DoNotOptimize(indent->firstItem()->frame());
    }
}
BENCHMARK(BM_ChangeOneConstant)->Unit(benchmark::kMicrosecond);

}  // namespace
