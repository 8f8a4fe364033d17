/*
 * Defines ViewConstraintState's defaulted constructor and destructor here, where
 * ViewLayoutEngine.h is included.
 */
#include "platform/layout/ViewConstraintState.h"

#include "platform/layout/ViewLayoutEngine.h"

ViewConstraintState::ViewConstraintState() = default;
ViewConstraintState::~ViewConstraintState() = default;
