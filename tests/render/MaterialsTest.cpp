// The materials file and the detail textures made from it, without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/render/Materials.h"
#include "engine/scene_io/SceneCatalog.h"

namespace pf::render {
namespace {

using M = MeshRenderer::Material;

// The game's own file with one material's look replaced by `look` (a JSON object text).
std::string withLook(const std::string& name, const std::string& look) {
    std::string text = "{\"materials\": {";
    bool first = true;
    for (const std::string& n : MeshRenderer::MaterialNames()) {
        if (n == "Plain") continue;
        text += std::string(first ? "" : ", ") + "\"" + n +
                "\": " + (n == name ? look : std::string("{}"));
        first = false;
    }
    return text + "}}";
}

TEST(Materials, TheGamesFileGivesEveryMaterialItsLook) {
    MaterialTable table;
    std::string error;
    ASSERT_TRUE(LoadMaterials("content/materials.json", table, error)) << error;
    EXPECT_EQ(table[M::Plain].pattern, Pattern::Flat);
    EXPECT_EQ(table[M::Plain].contrast, 0) << "bare colour";
    EXPECT_EQ(table[M::FloorTile].pattern, Pattern::Tiles);
    EXPECT_EQ(table[M::Wood].pattern, Pattern::Planks);
    // Steel shines, concrete and fabric do not; tiles are smaller on the wall than the floor.
    EXPECT_GT(table[M::WornSteel].shine, table[M::Concrete].shine * 4);
    EXPECT_LT(table[M::Fabric].shine, table[M::Concrete].shine + 0.01f);
    EXPECT_LT(table[M::WallTile].repeat / float(table[M::WallTile].cells),
              table[M::FloorTile].repeat / float(table[M::FloorTile].cells));
}

TEST(Materials, ABadFileIsRefusedWithWhatIsWrong) {
    struct Case {
        std::string text;
        const char* message;  // after "m.json: "
    };
    const Case cases[] = {
        {"[1, 2]", "not a materials file (an object with \"materials\": {name: look})"},
        {"{\"materials\": {\"Granite\": {}}}", "Granite: no such material (Plain is bare colour)"},
        {"{\"materials\": {\"Plain\": {}}}", "Plain: no such material (Plain is bare colour)"},
        {withLook("Wood", "{\"pattern\": \"marble\"}"),
         "Wood: pattern \"marble\" is none of flat, speckle, tiles, planks, brushed, weave, "
         "scanlines"},
        {withLook("Wood", "{\"shine\": 3}"), "Wood: shine: 3 is out of range 0..2"},
        {withLook("Wood", "{\"repeat\": 0}"), "Wood: repeat: 0 is out of range 0.05..20"},
        {withLook("Wood", "{\"cells\": 2.5}"), "Wood: cells: 2.5 is not a whole number in 1..16"},
        {withLook("Wood", "{\"colour\": [1, 0, 0]}"), "Wood: unknown key \"colour\""},
        {withLook("Wood", "7"), "Wood: is not an object of looks"},
        {"{\"materials\": {\"Wood\": {}}}", "Concrete: missing"},
    };
    for (const Case& c : cases) {
        MaterialTable table;
        std::string error;
        EXPECT_FALSE(ParseMaterials(c.text, "m.json", table, error)) << c.text;
        EXPECT_EQ(error, std::string("m.json: ") + c.message);
    }
    MaterialTable table;
    std::string error;
    EXPECT_FALSE(LoadMaterials("content/no-such-materials.json", table, error));
    EXPECT_EQ(error, "content/no-such-materials.json: cannot be read");
}

// Texel channel `c` at (x, y) of a generated layer.
int at(const std::vector<uint8_t>& t, int x, int y, int c) {
    return t[size_t(((y % kDetailSize) * kDetailSize + x % kDetailSize) * 4 + c)];
}

TEST(Materials, AFlatLookIsNeutralEverywhere) {
    std::vector<uint8_t> t = GenerateDetail(MaterialLook{}, 3);
    ASSERT_EQ(t.size(), size_t(kDetailSize * kDetailSize * 4));
    for (size_t i = 0; i < t.size(); i += 4) {
        ASSERT_EQ(t[i], 128);      // colour unchanged
        ASSERT_EQ(t[i + 1], 128);  // no tilt
        ASSERT_EQ(t[i + 2], 128);
        ASSERT_EQ(t[i + 3], 255);  // the full highlight
    }
}

TEST(Materials, TilesHaveDarkDullGroutBetweenThem) {
    MaterialLook look;
    look.pattern = Pattern::Tiles;
    look.cells = 4;
    std::vector<uint8_t> t = GenerateDetail(look, 5);
    const int cell = kDetailSize / 4;
    for (int k = 0; k < 4; ++k) {
        const int groutX = k * cell, middle = k * cell + cell / 2;
        SCOPED_TRACE(k);
        EXPECT_LT(at(t, groutX, middle, 0) + 40, at(t, middle, middle, 0)) << "darker";
        EXPECT_LT(at(t, groutX, middle, 3) + 100, at(t, middle, middle, 3)) << "duller";
        // The tile's edges slope down into the grout: its face tilts away on either side.
        EXPECT_LT(at(t, groutX + 2, middle, 1), 128 - 10);
        EXPECT_GT(at(t, groutX + cell - 2, middle, 1), 128 + 10);
    }
}

TEST(Materials, PlanksAreBoardsWithGroovesBetweenAndGrainAlongThem) {
    MaterialLook look;
    look.pattern = Pattern::Planks;
    look.cells = 4;
    std::vector<uint8_t> t = GenerateDetail(look, 9);
    const int plank = kDetailSize / 4;
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        double seam = 0, board = 0, along = 0, across = 0;
        for (int x = 0; x < kDetailSize; ++x) {
            seam += at(t, x, p * plank, 0);
            for (int y = p * plank + 3; y < (p + 1) * plank - 3; ++y) {
                board += at(t, x, y, 0);
                along += std::abs(at(t, x + 1, y, 0) - at(t, x, y, 0));
                across += std::abs(at(t, x, y + 1, 0) - at(t, x, y, 0));
            }
        }
        const double rows = plank - 6;
        EXPECT_LT(seam / kDetailSize + 20, board / (kDetailSize * rows)) << "a dark groove";
        EXPECT_LT(along * 2, across) << "the grain runs along the board";
    }
}

TEST(Materials, EveryLookRepeatsWithoutASeam) {
    // Across each edge of the texture the detail changes no more than between neighbours in
    // that direction inside it.
    MaterialTable table;
    std::string error;
    ASSERT_TRUE(LoadMaterials("content/materials.json", table, error)) << error;
    for (size_t m = 0; m < table.looks.size(); ++m) {
        SCOPED_TRACE(MeshRenderer::MaterialNames()[m]);
        std::vector<uint8_t> t = GenerateDetail(table.looks[m], unsigned(m));
        const int n = kDetailSize;
        double seamU = 0, seamV = 0, insideU = 0, insideV = 0;
        for (int i = 0; i < n; ++i) {
            seamU += std::abs(at(t, 0, i, 0) - at(t, n - 1, i, 0));
            seamV += std::abs(at(t, i, 0, 0) - at(t, i, n - 1, 0));
            for (int k = 1; k < n; ++k) {
                insideU += std::abs(at(t, k, i, 0) - at(t, k - 1, i, 0));
                insideV += std::abs(at(t, i, k, 0) - at(t, i, k - 1, 0));
            }
        }
        EXPECT_LE(seamU / n, insideU / (n * (n - 1)) * 3 + 2);
        EXPECT_LE(seamV / n, insideV / (n * (n - 1)) * 3 + 2);
    }
}

TEST(Materials, ScratchesAddBrightRaisedLines) {
    MaterialLook look;
    look.pattern = Pattern::Brushed;
    auto bright = [&](float scratches) {
        look.scratches = scratches;
        std::vector<uint8_t> t = GenerateDetail(look, 2);
        int n = 0;
        for (size_t i = 0; i < t.size(); i += 4) n += t[i] > 170;
        return n;
    };
    const int none = bright(0), some = bright(0.3f), many = bright(1);
    EXPECT_LT(none, some);
    EXPECT_LT(some * 2, many);
}

}  // namespace
}  // namespace pf::render
