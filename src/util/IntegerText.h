#pragma once
// Numbers written straight into a label: prefix + number + postfix, built in a 16-character buffer on the stack
// and copied into the label's text, so that a counter updated every frame makes no new string once the label's
// text has grown to its size. A text longer than 16 characters throws std::out_of_range and leaves the label's
// old text; an empty prefix or postfix adds nothing.
#include <cstdint>
#include <string_view>

namespace engine {
class Text;
}

namespace util {

void SetText(engine::Text& text, int8_t number);
void SetText(engine::Text& text, int8_t number, std::string_view prefix, std::string_view postfix);
void SetText(engine::Text& text, uint8_t number);
void SetText(engine::Text& text, uint8_t number, std::string_view prefix, std::string_view postfix);
void SetText(engine::Text& text, int16_t number);
void SetText(engine::Text& text, int16_t number, std::string_view prefix, std::string_view postfix);
void SetText(engine::Text& text, uint16_t number);
void SetText(engine::Text& text, uint16_t number, std::string_view prefix, std::string_view postfix);
void SetText(engine::Text& text, int32_t number);
// number followed by one character ("45%").
void SetTextPostfix(engine::Text& text, int32_t number, char postfix);
// One character in front ("x3").
void SetText(engine::Text& text, int32_t number, char prefix);
void SetText(engine::Text& text, int32_t number, std::string_view prefix);
void SetText(engine::Text& text, int32_t number, std::string_view prefix, std::string_view postfix);
void SetText(engine::Text& text, uint32_t number);
void SetText(engine::Text& text, uint32_t number, std::string_view prefix, std::string_view postfix);
void SetText(engine::Text& text, int64_t number);
void SetText(engine::Text& text, int64_t number, std::string_view prefix, std::string_view postfix);
void SetText(engine::Text& text, uint64_t number);
void SetText(engine::Text& text, uint64_t number, std::string_view prefix, std::string_view postfix);

// A float with precision fraction digits (0 or more), truncated, never rounded. Trailing fraction zeros are
// dropped (and the point with them) unless keepTrail; "-" shows only when a non-zero digit remains.
void SetText(engine::Text& text, float number, int precision);
void SetText(engine::Text& text, float number, int precision, std::string_view prefix, std::string_view postfix,
             bool keepTrail);
void SetText(engine::Text& text, float number, std::string_view prefix, std::string_view postfix, int precision);
// The same in double precision; trailing fraction zeros are always dropped.
void SetText(engine::Text& text, double number, int precision);
void SetText(engine::Text& text, double number, std::string_view prefix, std::string_view postfix, int precision);

}  // namespace util
