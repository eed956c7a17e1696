/*
 * Formats integers and reals as decimal text and stores it in a Text. Each SetText overload ends
 * in Write, which fills a fixed buffer in reverse, with the postfix first, then the number, then
 * the prefix, and turns it round once at the end. The Text is assigned in that last step, so a
 * result too long for the buffer throws and leaves the old text in place.
 */
#include "util/IntegerText.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ui/Text.h"

namespace util {

namespace {

// The text is written back to front (postfix, number, prefix) and reversed once at the end.
class Digits {
 public:
  void Add(char c) {
    if (_count >= Capacity) throw std::out_of_range("A number's text is longer than 16 characters");
    _chars[_count++] = c;
  }
  // Goes from the last byte to the first, so the final reversal restores the string, multi-byte
  // characters included; each byte counts towards the capacity.
  void AddString(std::string_view s) {
    for (size_t i = s.size(); i > 0; --i) Add(s[i - 1]);
  }
  template <class Unsigned>
  void AddMagnitude(Unsigned magnitude) {
    // The body runs before the test so that 0 still writes one digit. 507 is stored as 7, 0, 5.
    do {
      Add(char('0' + int(magnitude % 10)));
      magnitude /= 10;
    } while (magnitude != 0);
  }
  template <class Signed>
  void AddSigned(Signed number) {
    using Unsigned = std::make_unsigned_t<Signed>;
    // Negating in the unsigned type also works for the lowest value, whose magnitude the signed
    // type cannot hold: -2147483648 gives 2147483648.
    AddMagnitude(number < 0 ? Unsigned(0) - Unsigned(number) : Unsigned(number));
    // Added after the digits, the sign ends up between the prefix and the number.
    if (number < 0) Add('-');
  }
  // Cuts the fraction off rather than rounding it: 2.75 at precision 1 gives "2.7". The magnitude
  // must fit Whole, as converting a larger value or NaN to an integer is undefined.
  template <class Real, class Whole>
  void AddReal(Real number, int precision, bool keepTrail) {
    bool negative = number < 0;
    Real magnitude = negative ? -number : number;
    Whole whole = Whole(magnitude);
    int start = _count;
    if (precision < 0) precision = 0;
    // The fraction digits below are written straight into the buffer, past the check in Add, so
    // their room is checked first. Zeros that are trimmed later still count here.
    if (start + precision > Capacity) throw std::out_of_range("A number's text is longer than 16 characters");
    _count += precision;
    int zeros = 0;
    Real fraction = magnitude - Real(whole);
    for (int i = 0; i < precision; ++i) {
      fraction = fraction * Real(fraction < 0 ? -10 : 10);
      int digit = std::clamp(int(fraction), 0, 9);
      // Fills the reserved slots from the top down, which puts the first decimal highest, next to
      // where the point will go.
      _chars[--_count] = char('0' + digit);
      fraction = fraction - Real(digit);
      // Counts the current run of zeros; any other digit resets it, so at the end it holds the
      // number of trailing zeros.
      zeros = digit == 0 ? zeros + 1 : 0;
    }
    int trim = keepTrail ? 0 : zeros;
    // No decimals remain, so the point is dropped too. The sign is left out when the whole part is
    // 0, so -0.04 at precision 1 reads "0", not "-0"; with keepTrail it reads "-0.0".
    if (trim >= precision) {
      _count = start;
      AddMagnitude(whole);
      if (negative && whole != 0) Add('-');
      return;
    }
    // The last digits worked out sit lowest; drop the zeros among them.
    int kept = precision - trim;
    // For 2.5 at precision 3 the slots hold 0, 0, 5 and trim is 2: the 5 moves to the lowest slot,
    // then the point and the 2 follow, which reverses to "2.5".
    std::copy(_chars + start + trim, _chars + start + precision, _chars + start);
    _count = start + kept;
    Add('.');
    AddMagnitude(whole);
    if (negative) Add('-');
  }
  // Reverses the buffer in place, so it must be the last call on a Digits and run once.
  void WriteTo(engine::Text& text) {
    std::reverse(_chars, _chars + _count);
    text.text.assign(_chars, size_t(_count));
  }

 private:
  // Covers the prefix, sign, point and postfix as well. A 32-bit integer takes up to 11
  // characters, which leaves 5 for the rest; a 64-bit one can have 20 digits and then throws.
  static constexpr int Capacity = 16;
  // Not initialised; the first _count characters are the ones that hold text.
  char _chars[Capacity];
  int _count = 0;
};

template <class Build>
void Write(engine::Text& text, std::string_view prefix, std::string_view postfix, Build build) {
  Digits digits;
  digits.AddString(postfix);
  build(digits);
  digits.AddString(prefix);
  digits.WriteTo(text);
}

template <class Signed>
void WriteSigned(engine::Text& text, Signed number, std::string_view prefix = {}, std::string_view postfix = {}) {
  Write(text, prefix, postfix, [&](Digits& d) { d.AddSigned(number); });
}
template <class Unsigned>
void WriteUnsigned(engine::Text& text, Unsigned number, std::string_view prefix = {}, std::string_view postfix = {}) {
  Write(text, prefix, postfix, [&](Digits& d) { d.AddMagnitude(number); });
}

}  // namespace

// Widened to 32 bits because AddSigned's subtraction on an 8-bit type would be done in int: for -5
// it would give 0 - 251 = -251 instead of 5. The 16-bit overloads widen for the same reason.
void SetText(engine::Text& text, int8_t number) { WriteSigned(text, int32_t(number)); }
void SetText(engine::Text& text, int8_t number, std::string_view prefix, std::string_view postfix) {
  WriteSigned(text, int32_t(number), prefix, postfix);
}
void SetText(engine::Text& text, uint8_t number) { WriteUnsigned(text, uint32_t(number)); }
void SetText(engine::Text& text, uint8_t number, std::string_view prefix, std::string_view postfix) {
  WriteUnsigned(text, uint32_t(number), prefix, postfix);
}
void SetText(engine::Text& text, int16_t number) { WriteSigned(text, int32_t(number)); }
void SetText(engine::Text& text, int16_t number, std::string_view prefix, std::string_view postfix) {
  WriteSigned(text, int32_t(number), prefix, postfix);
}
void SetText(engine::Text& text, uint16_t number) { WriteUnsigned(text, uint32_t(number)); }
void SetText(engine::Text& text, uint16_t number, std::string_view prefix, std::string_view postfix) {
  WriteUnsigned(text, uint32_t(number), prefix, postfix);
}
void SetText(engine::Text& text, int32_t number) { WriteSigned(text, number); }
// Has its own name because the overload taking a single char treats it as a prefix. The view
// points at the parameter, which outlives the call that reads it.
void SetTextPostfix(engine::Text& text, int32_t number, char postfix) {
  WriteSigned(text, number, {}, std::string_view(&postfix, 1));
}
void SetText(engine::Text& text, int32_t number, char prefix) {
  WriteSigned(text, number, std::string_view(&prefix, 1));
}
void SetText(engine::Text& text, int32_t number, std::string_view prefix) { WriteSigned(text, number, prefix); }
void SetText(engine::Text& text, int32_t number, std::string_view prefix, std::string_view postfix) {
  WriteSigned(text, number, prefix, postfix);
}
void SetText(engine::Text& text, uint32_t number) { WriteUnsigned(text, number); }
void SetText(engine::Text& text, uint32_t number, std::string_view prefix, std::string_view postfix) {
  WriteUnsigned(text, number, prefix, postfix);
}
void SetText(engine::Text& text, int64_t number) { WriteSigned(text, number); }
void SetText(engine::Text& text, int64_t number, std::string_view prefix, std::string_view postfix) {
  WriteSigned(text, number, prefix, postfix);
}
void SetText(engine::Text& text, uint64_t number) { WriteUnsigned(text, number); }
void SetText(engine::Text& text, uint64_t number, std::string_view prefix, std::string_view postfix) {
  WriteUnsigned(text, number, prefix, postfix);
}

void SetText(engine::Text& text, float number, int precision) { SetText(text, number, precision, {}, {}, false); }
void SetText(engine::Text& text, float number, int precision, std::string_view prefix, std::string_view postfix,
             bool keepTrail) {
  // The whole part goes through 32 bits, so the magnitude must stay below 4294967296.
  Write(text, prefix, postfix, [&](Digits& d) { d.AddReal<float, uint32_t>(number, precision, keepTrail); });
}
void SetText(engine::Text& text, float number, std::string_view prefix, std::string_view postfix, int precision) {
  SetText(text, number, precision, prefix, postfix, false);
}
void SetText(engine::Text& text, double number, int precision) { SetText(text, number, {}, {}, precision); }
void SetText(engine::Text& text, double number, std::string_view prefix, std::string_view postfix, int precision) {
  // Doubles get a 64-bit whole part, and their trailing zeros are dropped without a choice: 1.50
  // reads "1.5".
  Write(text, prefix, postfix, [&](Digits& d) { d.AddReal<double, uint64_t>(number, precision, false); });
}

}  // namespace util
