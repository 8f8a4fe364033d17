/*
 * Defines the abstract event source's virtual destructor out of line, empty.
 */
#include "platform/dispatch/RunLoopEventSource.h"

RunLoopEventSource::~RunLoopEventSource() = default;
