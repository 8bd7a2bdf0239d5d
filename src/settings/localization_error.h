#pragma once
// The one error type of the game: raised only while the localizer loads its settings and
// dictionary, and caught by the initializer, which logs it and lets the game run untranslated.
#include <stdexcept>
#include <string>

class LocalizationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
