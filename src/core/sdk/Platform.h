#pragma once
// The platform the SDK modules configure themselves for. The game is built as the phone build on every machine
// (the desktop program stands in for the phone), so the value is fixed.
namespace core {

enum class SdkPlatform { Ios = 0, Android = 1, Windows = 2 };

inline constexpr SdkPlatform BuildPlatform = SdkPlatform::Android;

}  // namespace core
