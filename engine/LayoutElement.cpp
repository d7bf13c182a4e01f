#include "engine/LayoutElement.h"
#include "engine/Json.h"

namespace engine {

void LayoutElement::Dump(JsonWriter& w) const { w.Key("minHeight").Float(minHeight); }

}  // namespace engine
