#include "engine/ui/WidgetReadings.h"

#include <cstring>

namespace pf::ui {

namespace {

// Bit for bit: a value written again as it was reads the same (a NaN too), and a float compare
// per member would cost more than the walk's check is worth.
template <class T>
bool bitsSame(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void WidgetReadings::clear() {
    objects_.clear();
    offs_.clear();
    components_.clear();
    rects_.clear();
    groups_.clear();
    graphics_.clear();
    texts_.clear();
    images_.clear();
    canvases_.clear();
    layouts_.clear();
    fitters_.clear();
    toggles_.clear();
    selectables_.clear();
    copiesUsed_ = 0;
}

size_t WidgetReadings::count() const {
    return objects_.size() + offs_.size() + components_.size() + rects_.size() + groups_.size() +
           graphics_.size() + texts_.size() + images_.size() + canvases_.size() + layouts_.size() +
           fitters_.size() + toggles_.size() + selectables_.size();
}

WidgetReadings::Words WidgetReadings::words(const std::string& s) {
    if (copiesUsed_ == copies_.size()) copies_.emplace_back();
    copies_[copiesUsed_].assign(s);
    return {s.data(), s.size(), copiesUsed_++};
}

bool WidgetReadings::same(const Words& w, const std::string& s) const {
    return s.data() == w.data && s.size() == w.size &&
           (w.size == 0 || std::memcmp(copies_[w.copy].data(), s.data(), w.size) == 0);
}

void WidgetReadings::object(const GameObject& o, size_t index) {
    const Transform& t = o.transform();
    const Transform* parent = t.parent();
    if (parent && index == kUnknownIndex) {
        index = 0;
        const auto& siblings = parent->children();
        while (index < siblings.size() && siblings[index] != &t) ++index;
    }
    objects_.push_back({&o, o.life().get(), parent, index, t.localScale(), t.children().size(),
                        o.components().size(), o.activeSelf()});
}

void WidgetReadings::off(const GameObject& o, size_t index) {
    offs_.push_back({&o, o.life().get(), o.transform().parent(), index});
}

void WidgetReadings::component(const Component& c) { components_.push_back({c.life().get()}); }

void WidgetReadings::rect(const RectTransform& r) {
    rects_.push_back({&r, r.anchorMin, r.anchorMax, r.anchoredPosition, r.sizeDelta, r.pivot,
                      r.fitMargin, r.shrinkToFit});
}

void WidgetReadings::group(const CanvasGroup& g) {
    groups_.push_back({&g, g.alpha, g.interactable, g.blocksRaycasts, g.navigable});
}

void WidgetReadings::graphic(const Graphic& g) {
    graphics_.push_back({&g, g.color, g.raycastTarget, g.enabled});
}

void WidgetReadings::text(const Text& t) {
    texts_.push_back({&t, words(t.text), t.fontSize, t.alignment, t.wrap, t.translated});
}

void WidgetReadings::image(const Image& i) {
    images_.push_back({&i, words(i.texture), i.fillAmount, i.thickness, i.shape});
}

void WidgetReadings::canvas(const Canvas& c) {
    canvases_.push_back({&c, c.referenceResolution, c.matchWidthOrHeight, c.minFontPixels,
                         c.sortingOrder, c.enabled});
}

void WidgetReadings::layout(const VerticalLayoutGroup& l) {
    layouts_.push_back({&l, l.padding, l.spacing, l.enabled});
}

void WidgetReadings::fitter(const ContentSizeFitter& f) {
    fitters_.push_back({&f, f.horizontalFit, f.verticalFit, f.enabled});
}

void WidgetReadings::selectable(const Selectable& s) {
    selectables_.push_back({&s, s.interactable, s.enabled});
}

void WidgetReadings::toggle(const Toggle& t) {
    toggles_.push_back({&t, words(t.offLabel), t.isOn(), t.enabled});
}

bool WidgetReadings::same() const {
    for (const ObjectSeen& s : objects_) {
        const GameObject& o = *s.object;
        const Transform& t = o.transform();
        if (!s.life->alive || o.activeSelf() != s.active || t.children().size() != s.children ||
            o.components().size() != s.components || !bitsSame(t.localScale(), s.scale))
            return false;
        // At the same place among the same number of siblings: under the same parent (a list of
        // children holds only its own), and the children are the same ones in the same order,
        // for every object whose children were walked is seen here too.
        if (!s.parent) {
            if (t.parent()) return false;
        } else if (s.index >= s.parent->children().size() || s.parent->children()[s.index] != &t) {
            return false;
        }
    }
    for (const OffSeen& s : offs_) {
        const Transform& t = s.object->transform();
        if (!s.life->alive || s.object->activeSelf() || s.index >= s.parent->children().size() ||
            s.parent->children()[s.index] != &t)
            return false;
    }
    for (const ComponentSeen& s : components_)
        if (!s.life->alive) return false;
    for (const RectSeen& s : rects_) {
        const RectTransform& r = *s.rect;
        if (!bitsSame(r.anchorMin, s.anchorMin) || !bitsSame(r.anchorMax, s.anchorMax) ||
            !bitsSame(r.anchoredPosition, s.anchoredPosition) ||
            !bitsSame(r.sizeDelta, s.sizeDelta) || !bitsSame(r.pivot, s.pivot) ||
            !bitsSame(r.fitMargin, s.fitMargin) || r.shrinkToFit != s.shrinkToFit)
            return false;
    }
    for (const GroupSeen& s : groups_) {
        const CanvasGroup& g = *s.group;
        if (!bitsSame(g.alpha, s.alpha) || g.interactable != s.interactable ||
            g.blocksRaycasts != s.blocksRaycasts || g.navigable != s.navigable)
            return false;
    }
    for (const GraphicSeen& s : graphics_) {
        const Graphic& g = *s.graphic;
        if (!bitsSame(g.color, s.color) || g.raycastTarget != s.raycastTarget ||
            g.enabled != s.enabled)
            return false;
    }
    for (const TextSeen& s : texts_) {
        const Text& t = *s.text;
        if (!same(s.words, t.text) || t.fontSize != s.fontSize || t.alignment != s.alignment ||
            t.wrap != s.wrap || t.translated != s.translated)
            return false;
    }
    for (const ImageSeen& s : images_) {
        const Image& i = *s.image;
        if (!same(s.texture, i.texture) || !bitsSame(i.fillAmount, s.fillAmount) ||
            !bitsSame(i.thickness, s.thickness) || i.shape != s.shape)
            return false;
    }
    for (const CanvasSeen& s : canvases_) {
        const Canvas& c = *s.canvas;
        if (!bitsSame(c.referenceResolution, s.referenceResolution) ||
            !bitsSame(c.matchWidthOrHeight, s.matchWidthOrHeight) ||
            !bitsSame(c.minFontPixels, s.minFontPixels) || c.sortingOrder != s.sortingOrder ||
            c.enabled != s.enabled)
            return false;
    }
    for (const LayoutSeen& s : layouts_) {
        const VerticalLayoutGroup& l = *s.layout;
        if (!bitsSame(l.padding, s.padding) || !bitsSame(l.spacing, s.spacing) ||
            l.enabled != s.enabled)
            return false;
    }
    for (const FitterSeen& s : fitters_) {
        const ContentSizeFitter& f = *s.fitter;
        if (f.horizontalFit != s.horizontalFit || f.verticalFit != s.verticalFit ||
            f.enabled != s.enabled)
            return false;
    }
    for (const ToggleSeen& s : toggles_) {
        const Toggle& t = *s.toggle;
        if (!same(s.offLabel, t.offLabel) || t.isOn() != s.isOn || t.enabled != s.enabled)
            return false;
    }
    for (const SelectableSeen& s : selectables_)
        if (s.selectable->interactable != s.interactable || s.selectable->enabled != s.enabled)
            return false;
    return true;
}

}  // namespace pf::ui
