#pragma once
// The dictionary's language code for a device language given by its English name ("German",
// "Chinese (Simplified)"). Languages the game is not translated into, plain Chinese and an
// undetermined language all read as English.
#include <string>
#include <string_view>

std::string LanguageCodeForDeviceLanguage(std::string_view deviceLanguage);
