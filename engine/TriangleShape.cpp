// The triangle's shape table, generated from the exact form when the library loads.
#include "TriangleShape.h"

namespace vornkv {

const std::array<float, kTriangleShapeSteps + 1> kTriangleShapeTable = [] {
  std::array<float, kTriangleShapeSteps + 1> table{};
  for (int i = 0; i <= kTriangleShapeSteps; ++i)
    table[static_cast<std::size_t>(i)] = static_cast<float>(ExactTriangleShape(static_cast<double>(i) / kTriangleShapeSteps));
  return table;
}();

}  // namespace vornkv
