// What the spin button shares with the rest of the window layer.
#pragma once

#include <optional>
#include <string>

namespace pmwin {

// Takes a spin field's text: blanks, an optional sign, decimal digits,
// blanks. Returns the number (saturating far beyond the LONG range, so an
// overlong one still counts as out of range), or nullopt for any other text,
// the empty one included.
std::optional<long long> parseSpinNumber(const std::string& text);

}  // namespace pmwin
