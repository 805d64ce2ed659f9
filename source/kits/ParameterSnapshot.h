#pragma once

#include <vector>

// One undo step: the normalised value of every parameter, in the processor's parameter order.
using ParameterSnapshot = std::vector<float>;
