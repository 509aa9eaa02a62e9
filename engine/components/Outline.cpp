// The outline highlight: data the renderer draws around the object's shapes while enabled.
#include "platform/components.h"
#include "platform/registry.h"

namespace pf {

PF_REGISTER(Outline, [](ClassBuilder<Outline>& c) {
    c.field(PF_MEMBER(Outline::enabled));
    c.field(PF_MEMBER(Outline::color));
    c.field(PF_MEMBER(Outline::width)).range(0, 64);
    c.field(PF_MEMBER(Outline::target)).optional();
});

}  // namespace pf
