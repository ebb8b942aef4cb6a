#pragma once
// The fare tests build their images with the shared test image writer.

#include "image_writer.h"

namespace mocheng::fare::testing {

using KeluImage = mocheng::testing::ImageWriter;
using mocheng::testing::digits;
using mocheng::testing::put;
using mocheng::testing::putNumber;

} // namespace mocheng::fare::testing
