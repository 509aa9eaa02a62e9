#include "engine/render/Materials.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

namespace pf::render {

namespace {

using Json = nlohmann::json;

struct PatternName {
    const char* name;
    Pattern pattern;
};
constexpr PatternName kPatterns[] = {
    {"flat", Pattern::Flat},          {"speckle", Pattern::Speckle}, {"tiles", Pattern::Tiles},
    {"planks", Pattern::Planks},      {"brushed", Pattern::Brushed}, {"weave", Pattern::Weave},
    {"scanlines", Pattern::Scanlines}};

// One row per key of a material: its range and where it goes.
struct NumberKey {
    const char* name;
    float lo, hi;
    float MaterialLook::*member;
};
constexpr NumberKey kNumbers[] = {
    {"repeat", 0.05f, 20.f, &MaterialLook::repeat},
    {"contrast", 0.f, 1.f, &MaterialLook::contrast},
    {"bump", 0.f, 1.f, &MaterialLook::bump},
    {"shine", 0.f, 2.f, &MaterialLook::shine},
    {"gloss", 1.f, 256.f, &MaterialLook::gloss},
    {"grime", 0.f, 1.f, &MaterialLook::grime},
    {"scratches", 0.f, 1.f, &MaterialLook::scratches},
};

bool readLook(const Json& j, MaterialLook& look, std::string& why) {
    if (!j.is_object()) {
        why = "is not an object of looks";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "pattern") {
            const PatternName* found = nullptr;
            for (const PatternName& p : kPatterns)
                if (it->is_string() && it->get<std::string>() == p.name) found = &p;
            if (!found) {
                why = "pattern " + it->dump() +
                      " is none of flat, speckle, tiles, planks, brushed, weave, scanlines";
                return false;
            }
            look.pattern = found->pattern;
            continue;
        }
        if (key == "cells") {
            if (!it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > 16) {
                why = "cells: " + it->dump() + " is not a whole number in 1..16";
                return false;
            }
            look.cells = it->get<int>();
            continue;
        }
        const NumberKey* row = nullptr;
        for (const NumberKey& k : kNumbers)
            if (key == k.name) row = &k;
        if (!row) {
            why = "unknown key \"" + key + "\"";
            return false;
        }
        if (!it->is_number() || it->get<double>() < row->lo || it->get<double>() > row->hi) {
            std::ostringstream range;
            range << row->lo << ".." << row->hi;
            why = key + ": " + it->dump() + " is out of range " + range.str();
            return false;
        }
        look.*(row->member) = it->get<float>();
    }
    return true;
}

// A small integer hash: the same seed draws the same planks and scratches on every run.
uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float random01(uint32_t a, uint32_t b) {
    return float(hash(a * 0x9e3779b9U ^ hash(b)) & 0xffffff) / float(0xffffff);
}

// Tileable noise in -1..1 over the unit square at `cells` lattice cells across (a power of two
// up to 256) in u and v; `layer` picks an independent field.
float noise(float u, float v, int cellsU, int cellsV, float layer) {
    return stb_perlin_noise3(u * float(cellsU), v * float(cellsV), layer, cellsU, cellsV, 0);
}
// Three octaves from `cells` up: broad shapes with some finer grain on them.
float fbm(float u, float v, int cells, float layer) {
    return 0.6f * noise(u, v, cells, cells, layer) +
           0.3f * noise(u, v, cells * 2, cells * 2, layer) +
           0.15f * noise(u, v, cells * 4, cells * 4, layer);
}

float smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}
float fract(float x) { return x - std::floor(x); }

// Per texel, before the slopes are taken: height 0..1, colour variation around 0.5, shine 0..1.
struct Texel {
    float height = 0.5f, tone = 0.5f, shine = 1;
};

Texel tiles(float u, float v, int cells, float layer, unsigned seed) {
    const float fu = fract(u * float(cells)), fv = fract(v * float(cells));
    const int cu = int(u * float(cells)) % cells, cv = int(v * float(cells)) % cells;
    const float edge = std::min({fu, 1 - fu, fv, 1 - fv});  // in cell widths
    const float face = smooth(0.035f, 0.07f, edge);         // 0 in the grout, 1 on the tile
    Texel t;
    float own = random01(seed + uint32_t(cu), uint32_t(cv) * 7919U) - 0.5f;
    t.tone = 0.5f + face * (0.12f * own + 0.04f * noise(u, v, 32, 32, layer)) - (1 - face) * 0.32f;
    t.height = 0.25f + 0.75f * face;
    t.shine = 0.15f + 0.85f * face;
    return t;
}

Texel planks(float u, float v, int cells, float layer, unsigned seed) {
    // Planks run along u; each has its own tone, grain and a butt joint somewhere along it.
    const int row = int(v * float(cells)) % cells;
    const float fv = fract(v * float(cells));
    const float joint = random01(seed + 31U, uint32_t(row));
    const float along = fract(u - joint);
    // Distances in plank widths from a long edge and from the joint.
    const float side = std::min(fv, 1 - fv), end = std::min(along, 1 - along) * float(cells);
    const float groove = smooth(0.0f, 0.07f, std::min(side, end));
    float grain = noise(u, v + float(row) * 0.37f, 4, 64, layer + float(row));
    float rings = 0.5f + 0.5f * std::sin((v * float(cells) * 6.f + grain * 3.f) * 6.2831853f);
    Texel t;
    float own = random01(seed + 7U, uint32_t(row)) - 0.5f;
    t.tone = 0.5f + 0.2f * own + 0.12f * (rings - 0.5f) + 0.08f * grain - (1 - groove) * 0.3f;
    t.height = 0.35f + 0.55f * groove + 0.1f * rings;
    t.shine = 0.4f + 0.6f * groove * (0.6f + 0.4f * rings);
    return t;
}

Texel weave(float u, float v, int cells, float layer) {
    // Threads over and under: across u in odd squares, along v in even ones.
    const float n = float(cells) * 8.f;
    const int su = int(u * n), sv = int(v * n);
    const float fu = fract(u * n), fv = fract(v * n);
    const bool acrossOnTop = ((su + sv) & 1) == 0;
    const float thread = acrossOnTop ? std::sin(fv * 3.14159265f) : std::sin(fu * 3.14159265f);
    Texel t;
    t.height = 0.3f + 0.7f * thread;
    t.tone = 0.42f + 0.16f * thread + 0.06f * noise(u, v, 16, 16, layer);
    t.shine = 0.3f * thread;
    return t;
}

Texel speckle(float u, float v, float layer) {
    Texel t;
    float broad = fbm(u, v, 4, layer);
    float fine = noise(u, v, 64, 64, layer + 3.f);
    float pits = smooth(0.45f, 0.65f, noise(u, v, 32, 32, layer + 5.f));  // small dark holes
    t.height = 0.5f + 0.25f * broad + 0.2f * fine - 0.25f * pits;
    t.tone = 0.5f + 0.35f * broad + 0.12f * fine - 0.15f * pits;
    t.shine = 0.7f + 0.3f * fine;
    return t;
}

Texel brushed(float u, float v, float layer) {
    Texel t;
    float streak = noise(u, v, 2, 128, layer);
    float broad = fbm(u, v, 4, layer + 2.f);
    t.height = 0.5f + 0.15f * streak;
    t.tone = 0.5f + 0.12f * streak + 0.15f * broad;
    t.shine = 0.75f + 0.25f * streak;
    return t;
}

Texel scanlines(int y) {
    // Every fourth texel row a little darker: the rows of a cheap panel, seen up close.
    Texel t;
    t.tone = (y % 4 == 3) ? 0.38f : 0.56f;
    t.height = (y % 4 == 3) ? 0.45f : 0.5f;
    return t;
}

// Bright raised lines at random angles, a few texels long, wrapping round the edges.
void scratch(std::vector<Texel>& texels, float amount, unsigned seed) {
    const int n = kDetailSize;
    const int count = int(amount * 60.f);
    for (int s = 0; s < count; ++s) {
        float x = random01(seed, uint32_t(s) * 3U) * float(n);
        float y = random01(seed, uint32_t(s) * 3U + 1U) * float(n);
        float a = random01(seed, uint32_t(s) * 3U + 2U) * 3.14159265f;
        int len = 6 + int(random01(seed + 1U, uint32_t(s)) * float(n) * 0.3f);
        for (int i = 0; i < len; ++i) {
            int px = ((int(x + std::cos(a) * float(i)) % n) + n) % n;
            int py = ((int(y + std::sin(a) * float(i)) % n) + n) % n;
            Texel& t = texels[size_t(py * n + px)];
            t.tone = std::min(1.f, t.tone + 0.18f);
            t.height = std::min(1.f, t.height + 0.12f);
            t.shine = 1;
        }
    }
}

uint8_t byte(float x) { return uint8_t(std::lround(std::clamp(x, 0.f, 1.f) * 255.f)); }

}  // namespace

bool ParseMaterials(const std::string& text, const std::string& file, MaterialTable& out,
                    std::string& error) {
    Json j = Json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object() || !j.contains("materials") ||
        !j["materials"].is_object()) {
        error = file + ": not a materials file (an object with \"materials\": {name: look})";
        return false;
    }
    const std::vector<std::string>& names = MeshRenderer::MaterialNames();
    MaterialTable table;
    std::vector<bool> given(names.size(), false);
    for (auto it = j["materials"].begin(); it != j["materials"].end(); ++it) {
        auto at = std::find(names.begin(), names.end(), it.key());
        if (at == names.end() || at == names.begin()) {
            error = file + ": " + it.key() + ": no such material (Plain is bare colour)";
            return false;
        }
        size_t index = size_t(at - names.begin());
        std::string why;
        if (!readLook(*it, table.looks[index], why)) {
            error = file + ": " + it.key() + ": " + why;
            return false;
        }
        given[index] = true;
    }
    for (size_t i = 1; i < names.size(); ++i)
        if (!given[i]) {
            error = file + ": " + names[i] + ": missing";
            return false;
        }
    out = table;
    return true;
}

bool LoadMaterials(const std::string& path, MaterialTable& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseMaterials(text.str(), path, out, error);
}

std::vector<uint8_t> GenerateDetail(const MaterialLook& look, unsigned seed) {
    const int n = kDetailSize;
    const float layer = float(seed % 64) * 1.7f + 0.5f;
    std::vector<Texel> texels(size_t(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = (float(x) + 0.5f) / float(n), v = (float(y) + 0.5f) / float(n);
            Texel t;
            switch (look.pattern) {
                case Pattern::Flat:
                    break;
                case Pattern::Speckle:
                    t = speckle(u, v, layer);
                    break;
                case Pattern::Tiles:
                    t = tiles(u, v, look.cells, layer, seed);
                    break;
                case Pattern::Planks:
                    t = planks(u, v, look.cells, layer, seed);
                    break;
                case Pattern::Brushed:
                    t = brushed(u, v, layer);
                    break;
                case Pattern::Weave:
                    t = weave(u, v, look.cells, layer);
                    break;
                case Pattern::Scanlines:
                    t = scanlines(y);
                    break;
            }
            if (look.grime > 0) {
                // Broad dull blotches, dark where dirt gathers.
                float dirt = smooth(0.1f, 0.6f, fbm(u, v, 2, layer + 11.f) + 0.4f * look.grime);
                t.tone -= dirt * look.grime * 0.3f;
                t.shine *= 1 - dirt * look.grime * 0.8f;
            }
            texels[size_t(y * n + x)] = t;
        }
    if (look.scratches > 0) scratch(texels, look.scratches, seed);

    std::vector<uint8_t> out(size_t(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            auto h = [&](int px, int py) {
                return texels[size_t(((py + n) % n) * n + (px + n) % n)].height;
            };
            // Slopes over two texels; a grout step of about half the height tilts fully.
            float su = std::clamp(-(h(x + 1, y) - h(x - 1, y)) * 2.f, -1.f, 1.f);
            float sv = std::clamp(-(h(x, y + 1) - h(x, y - 1)) * 2.f, -1.f, 1.f);
            const Texel& t = texels[size_t(y * n + x)];
            uint8_t* p = &out[size_t((y * n + x) * 4)];
            p[0] = byte(t.tone);
            p[1] = byte(0.5f + 0.5f * su);
            p[2] = byte(0.5f + 0.5f * sv);
            p[3] = byte(t.shine);
        }
    return out;
}

const std::vector<uint8_t>& DetailLayers(const MaterialTable& table) {
    static MaterialTable made;
    static std::vector<uint8_t> layers;
    if (!layers.empty() && made.looks == table.looks) return layers;
    layers.clear();
    for (size_t i = 0; i < table.looks.size(); ++i) {
        std::vector<uint8_t> one = GenerateDetail(table.looks[i], unsigned(i) * 101U + 17U);
        layers.insert(layers.end(), one.begin(), one.end());
    }
    made = table;
    return layers;
}

}  // namespace pf::render
