#pragma once
// The comparisons of `expect` and `until`. Numbers compare as numbers (an int
// equals a float within 1e-4), floats, vectors and colours within 1e-4 per
// component, `~` within a distance, `contains` for text. Null compares equal
// only to null and orders with nothing. Values that cannot be compared at all
// (a bool with a number, a vector with `<`) are a ScriptError.

#include "app/qa_expression.h"
#include "app/qa_parser.h"

namespace cargame {

inline constexpr double kEqualTolerance = 1e-4;
inline constexpr double kDefaultNearTolerance = 0.1;

// Whether `actual op expected` holds; `tolerance` is the distance of `~`.
bool holds(const Evaluated& actual, CompareOp op, const Evaluated& expected, double tolerance);

}  // namespace cargame
