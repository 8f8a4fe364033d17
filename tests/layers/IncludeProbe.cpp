// Compiled by the layer tests with PROBED_HEADER set to one header (<...>) and a layer's include
// root: a header the layer may use compiles, one it may not is not found.
#include PROBED_HEADER
