#pragma once
// Filling a text label from the dictionary, shared by the label components.
#include <string_view>

#include "platform/core/object.h"

namespace plat {
class Text;
}

// Sets the label's text to the lookup of `key`. A label left empty in the scene data is
// reported (naming the owner and the field) and skipped.
void SetLocalizedLabel(const plat::Ref<plat::Text>& label, std::string_view key, std::string_view ownerName,
                       std::string_view fieldName);
