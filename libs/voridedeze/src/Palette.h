// The seven default output colours, 0x00BBGGRR, in the order the chart's
// renderers take them for outputs without a colour of their own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vdz {

constexpr uint32_t kDefaultColors[] = {0xFFFFFF, 0x2480D9, 0xAD5BB5, 0x24B61D, 0xFC981A, 0x4EADB6, 0xE6D8AD};
constexpr size_t kDefaultColorCount = sizeof kDefaultColors / sizeof kDefaultColors[0];

}  // namespace vdz
