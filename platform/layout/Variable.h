#pragma once

// An unknown of a layout problem, such as the left edge or the width of a view. A Variable is a
// handle: copies share one identity and one value. The value is written only by
// layout::Solver::updateVariables(); until then it is 0. The name appears in constraint
// descriptions and error messages.

#include <memory>
#include <string>

#include "platform/Export.h"

namespace layout {

class PLATFORM_API Variable {
public:
    explicit Variable(std::string name = {});

    const std::string& name() const { return data_->name; }
    double value() const { return data_->value; }

    // Identity, not value: two handles are the same variable when one was copied from the other.
    // (`x == y` makes a constraint; see Constraint.h.)
    bool isSameAs(const Variable& other) const { return data_ == other.data_; }

private:
    friend class Solver;
    struct Data {
        std::string name;
        double value = 0.0;
    };

    std::shared_ptr<Data> data_;
};

}  // namespace layout
