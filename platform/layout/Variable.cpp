/*
 * Gives each new Variable its own shared data: the name, with value 0.
 */
#include "platform/layout/Variable.h"

namespace layout {

Variable::Variable(std::string name) : data_(std::make_shared<Data>(Data{std::move(name)})) {}

}  // namespace layout
