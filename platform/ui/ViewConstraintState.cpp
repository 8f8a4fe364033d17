/*
 * Defines the constructor and destructor out of line, in a file that includes ViewLayoutEngine's
 * header.
 */
#include "platform/ui/ViewConstraintState.h"

#include "platform/ui/ViewLayoutEngine.h"

ViewConstraintState::ViewConstraintState() = default;
ViewConstraintState::~ViewConstraintState() = default;
