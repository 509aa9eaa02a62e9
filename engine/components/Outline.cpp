// The outline highlight: data the renderer draws around the object's shapes while enabled.
#include "platform/components.h"
#include "platform/registry.h"

namespace pf {

PF_REGISTER(Outline, [](ClassBuilder<Outline>& c) {
    c.field("enabled", &Outline::enabled);
    c.field("color", &Outline::color);
    c.field("width", &Outline::width).range(0, 64);
    c.field("target", &Outline::target).optional();
});

}  // namespace pf
