#pragma once
// Fare amounts as the row keeps them: decimal yuan texts, read back by the later steps.
// Every rounding and every choice between "%d" and "%0.1f" goes through here.
//
// Amounts are sums of tenths and halves of a yuan held in doubles, so 0.1-steps leave
// tiny binary errors (12.3 + 0.5 may be 12.799999...). Rounding, dropping a fraction and
// the whole-number test therefore allow for an error far below a tenth.

#include <string>
#include <string_view>

namespace mocheng::fare {

// Add 0.5 and drop the fraction.
double roundHalfUp(double v);
// The smallest whole number not below v.
double ceilWhole(double v);
// The fraction dropped, toward zero.
double dropFraction(double v);

// A fare text read with its fraction; an empty text counts 0.
double fareAmount(std::string_view text);
// A fare text read as a whole number (any fraction dropped); an empty text counts 0.
double fareWhole(std::string_view text);

// "%d" of v with its fraction dropped.
std::string wholeText(double v);
// "%0.1f" of v.
std::string oneDecimalText(double v);
// The shown text of a fare: "%d" when v has no fraction, else "%0.1f".
std::string shownFare(double v);

// "－", the mark of a class the train does not carry (GB2312).
const std::string& noFareText();

} // namespace mocheng::fare
