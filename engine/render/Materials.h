// What each surface is made of: the looks of content/materials.json, and the detail textures
// made from them once when the renderer starts (one layer per material, tileable, so a wall of
// any size repeats its tiles or planks at the same size).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace pf::render {

// How a material's detail texture is drawn.
enum class Pattern : uint8_t { Flat, Speckle, Tiles, Planks, Brushed, Weave, Scanlines };

struct MaterialLook {
    Pattern pattern = Pattern::Flat;
    float repeat = 1;     // metres one texture covers
    int cells = 1;        // tiles or planks across one texture
    float contrast = 0;   // 0 flat colour .. 1 detail from half to one and a half of the colour
    float bump = 0;       // 0 smooth .. 1 strongly raised detail (grout, grain, scratches)
    float shine = 0.12f;  // strength of the highlight
    float gloss = 24;     // highlight exponent: small and wide .. large and tight
    float grime = 0;      // 0 clean .. 1 dark blotches and dull patches
    float scratches = 0;  // 0 none .. 1 many bright, raised scratches
    bool operator==(const MaterialLook&) const = default;
};

struct MaterialTable {
    std::array<MaterialLook, MeshRenderer::kMaterialCount> looks{};  // by MeshRenderer::Material
    const MaterialLook& operator[](MeshRenderer::Material m) const { return looks[size_t(m)]; }
};

// Reads a materials file: every material but Plain must be given, and only known keys with
// values in range. False and one message, "<file>: <material>: <what is wrong>", otherwise.
bool LoadMaterials(const std::string& path, MaterialTable& out, std::string& error);
bool ParseMaterials(const std::string& text, const std::string& file, MaterialTable& out,
                    std::string& error);

// Texels per side of a detail layer: 128 texels per repeat is finer than the screen at arm's
// length for a 1 m repeat, and every layer generates in a few milliseconds.
constexpr int kDetailSize = 128;

// One layer, kDetailSize squared, RGBA8: r the colour's variation (128 unchanged), g and b how
// the surface tilts along the texture's u and v (128 flat), a the highlight's share (255 full).
std::vector<uint8_t> GenerateDetail(const MaterialLook& look, unsigned seed);

// Every material's layer in material order (Plain flat), made once per table and kept for the
// rest of the run: a renderer started again, or a scene loaded, pays nothing.
const std::vector<uint8_t>& DetailLayers(const MaterialTable& table);

}  // namespace pf::render
