// The layout solver on a 30-view screen: a form of ten rows, each a label, a text field and a
// button, inside a window whose width is dragged. About four constraints per view: edges against
// siblings and the window, sizes with hugging, compression and stretching priorities.

#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/layout/Solver.h"

using namespace layout;

namespace {

struct View {
    explicit View(const std::string& name)
        : left(name + ".left"), top(name + ".top"), width(name + ".width"), height(name + ".height") {}

    Expression right() const { return left + width; }
    Expression bottom() const { return top + height; }
    Expression centerY() const { return top + height / 2; }

    Variable left, top, width, height;
};

struct FormScreen {
    static constexpr int kRows = 10;

    FormScreen() {
        add(window.left == 0);
        add(window.top == 0);
        add(window.width >= 400);
        add((window.width == 640).withStrength(Strength::weak()));
        add((window.height == 0).withStrength(Strength::weak()));
        for (int row = 0; row < kRows; ++row) {
            std::string n = std::to_string(row);
            View& label = views.emplace_back("label" + n);
            View& field = views.emplace_back("field" + n);
            View& button = views.emplace_back("button" + n);

            labelIndents.push_back(label.left == window.left + 20);
            add(labelIndents.back());
            add(row == 0 ? label.top == window.top + 20 : label.top == views[views.size() - 6].bottom() + 10);
            add((label.width == 80).withStrength(Strength(250)));
            add(label.width >= 60);
            add((label.height == 17).withStrength(Strength(750)));

            add(field.left == label.right() + 8);
            add(field.top == label.top);
            add(field.width >= 100);
            add(field.height == 22);

            add(button.left == field.right() + 8);
            add(button.centerY() == field.centerY());
            add(button.right() == window.left + window.width - 20);
            add((button.width == 80).withStrength(Strength(750)));
            add((button.height == 24).withStrength(Strength::medium()));
        }
        add(window.top + window.height >= views.back().bottom() + 20);
    }

    void add(const Constraint& c) { constraints.push_back(c); }

    void solveInto(Solver& solver) const {
        for (const Constraint& c : constraints) solver.addConstraint(c);
        solver.updateVariables();
    }

    View window{"window"};
    std::deque<View> views;
    std::vector<Constraint> constraints;
    std::vector<Constraint> labelIndents;
};

void BM_SolveScreenFromScratch(benchmark::State& state) {
    FormScreen screen;
    for (auto _ : state) {
        Solver solver;
        screen.solveInto(solver);
        benchmark::DoNotOptimize(screen.window.height.value());
    }
    state.counters["constraints"] = static_cast<double>(screen.constraints.size());
}
BENCHMARK(BM_SolveScreenFromScratch)->Unit(benchmark::kMicrosecond);

// A changed constant the way a constraint layer changes it: the old constraint out, a new one in.
void BM_ReplaceOneConstraint(benchmark::State& state) {
    FormScreen screen;
    Solver solver;
    screen.solveInto(solver);
    const View& label = screen.views[3 * 4];
    Constraint variants[2] = {screen.labelIndents[4], label.left == screen.window.left + 35};
    int current = 0;
    for (auto _ : state) {
        solver.removeConstraint(variants[current]);
        current = 1 - current;
        solver.addConstraint(variants[current]);
        solver.updateVariables();
        benchmark::DoNotOptimize(label.left.value());
    }
}
BENCHMARK(BM_ReplaceOneConstraint)->Unit(benchmark::kMicrosecond);

// A changed constant the way a window drag changes it: a new suggestion for an edit variable.
void BM_SuggestWindowWidth(benchmark::State& state) {
    FormScreen screen;
    Solver solver;
    screen.solveInto(solver);
    solver.addEditVariable(screen.window.width, Strength::strong());
    double widths[2] = {600, 720};
    int current = 0;
    for (auto _ : state) {
        solver.suggestValue(screen.window.width, widths[current]);
        current = 1 - current;
        solver.updateVariables();
        benchmark::DoNotOptimize(screen.window.width.value());
    }
}
BENCHMARK(BM_SuggestWindowWidth)->Unit(benchmark::kMicrosecond);

}  // namespace
