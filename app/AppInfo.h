#pragma once

namespace brovik::app {
// BROVIK_VERSION is the project's version, given by CMake.
inline constexpr const char* kCaption = "Mervato Brovik " BROVIK_VERSION;
}  // namespace brovik::app
