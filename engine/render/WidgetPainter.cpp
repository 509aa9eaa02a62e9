#include "engine/render/WidgetPainter.h"

#include <SDL.h>
#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <system_error>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "platform/engine.h"

namespace pf::render {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = kPi / 2;

// Latin, Latin-1 and the typographic punctuation dialogue uses (quotes, dashes, ellipsis).
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0};
// Baked sizes; text is drawn from the nearest one at or above its size, scaled down.
constexpr float kBakedSizes[] = {20, 40, 80};
// The font of the system's DejaVu package, used when the content brings none.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Picks the first .ttf by sorted path, since directory iteration has no defined order and the
// choice must not vary between machines. An empty result means no font file at all, and init()
// then uses ImGui's own.
std::string findFont(const std::string& contentDir) {
    std::error_code ec;
    std::vector<std::string> found;
    std::filesystem::path dir = std::filesystem::path(contentDir) / "fonts";
    if (std::filesystem::is_directory(dir, ec))
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.path().extension() == ".ttf") found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    if (!found.empty()) return found.front();
    if (std::filesystem::exists(kSystemFont, ec)) return kSystemFont;
    return "";
}

// Out-of-range channels are clamped and the rest rounded to nearest: 0.5 gives 127.5 + 0.5 = 128.
ImU32 toImColor(const Color& c) {
    auto byte = [](float v) { return int(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

WidgetPainter::~WidgetPainter() { shutdown(); }

bool WidgetPainter::init(SDL_Window* window, gl::Dialect dialect, const std::string& contentDir,
                         std::string& error) {
    // Lets init() run again on a live painter without leaking the previous context or textures.
    shutdown();
    contentDir_ = contentDir;
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // A null name keeps ImGui from reading or writing its settings file in the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Painting only: input reaches the game through the widget model.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouse | ImGuiConfigFlags_NoMouseCursorChange;

    fontFile_ = findFont(contentDir);
    fonts_.clear();
    if (!fontFile_.empty()) {
        for (float size : kBakedSizes) {
            ImFontConfig config;
            config.OversampleH = size < 40 ? 2 : 1;
            config.OversampleV = 1;
            ImFont* f = io.Fonts->AddFontFromFileTTF(fontFile_.c_str(), size, &config, kGlyphs);
            // Sizes load in ascending order and fontFor() relies on that; a failure keeps the
            // sizes already loaded.
            if (!f) break;
            fonts_.push_back(f);
        }
    }
    if (fonts_.empty()) {
        // Cleared so that measuresAsEstimated() does not report a font that failed to load.
        fontFile_.clear();
        fonts_.push_back(io.Fonts->AddFontDefault());
        Debug::LogWarning("widgets: no font file found; text uses the small built-in font");
    }
    io.Fonts->Build();  // the glyphs' widths are there from the start, before the first frame

    // Without a window the SDL backend is left out; draw() sets display size and frame time
    // itself, so painting does not depend on it.
    if (window) sdlBackend_ = ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext());
    const char* version = dialect == gl::Dialect::Es30 ? "#version 300 es" : "#version 330 core";
    if (!ImGui_ImplOpenGL3_Init(version)) {
        error = "widgets: the ImGui OpenGL backend did not start";
        shutdown();
        return false;
    }
    return true;
}

// Does nothing without a context, so repeated calls are harmless. The backends must stop before
// DestroyContext because their state hangs off the context, and the GL context must still be
// current for the texture deletes.
void WidgetPainter::shutdown() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    if (ImGui::GetIO().BackendRendererUserData) ImGui_ImplOpenGL3_Shutdown();
    if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
    sdlBackend_ = false;
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    fonts_.clear();
    for (auto& [name, id] : textures_) gl::destroyTexture(id);
    textures_.clear();
}

// The 5% slack avoids jumping to a much larger bake for a tiny excess: 21 px needs 19.95 and takes
// the 20 font, while 22 px needs 20.9 and takes 40. Above the largest bake the last font is scaled
// up. fonts_ must not be empty.
ImFont* WidgetPainter::fontFor(float pixels) const {
    for (ImFont* f : fonts_)
        if (f->FontSize >= pixels * 0.95f) return f;
    return fonts_.back();
}

// Loads on first use and caches by name. A failed load is cached too, as id 0, so the file is
// tried and the warning logged only once per name.
GLuint WidgetPainter::texture(std::string_view name) {
    auto it = textures_.find(std::string(name));
    if (it != textures_.end()) return it->second;
    GLuint id = 0;
    std::string path = contentDir_ + "/textures/" + std::string(name) + ".png";
    int w = 0, h = 0, channels = 0;
    // The final 4 forces four channels whatever the file holds, matching the GL_RGBA upload below.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (pixels) {
        id = gl::createTexture();
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // No mipmaps are uploaded, and GL's default minifying filter needs them, so the texture
        // would be incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        stbi_image_free(pixels);
    } else {
        Debug::LogWarning("widgets: no picture \"" + std::string(name) + "\" (looked for " + path +
                          "); drawing its flat colour");
    }
    textures_.emplace(std::string(name), id);
    return id;
}

bool WidgetPainter::measuresAsEstimated() const { return fontFile_ == kSystemFont; }

float WidgetPainter::width(std::string_view text, float pixels) const {
    if (fonts_.empty() || text.empty()) return 0;
    return fontFor(pixels)
        ->CalcTextSizeA(pixels, FLT_MAX, 0, text.data(), text.data() + text.size())
        .x;
}

void WidgetPainter::text(const ui::DrawItem& d, float screenHeight) {
    if (d.text.empty() || d.fontSize <= 0) return;
    ImFont* font = fontFor(d.fontSize);
    const float size = d.fontSize;
    // Broken where the layout broke it, so the box it sized holds every line.
    lines_.clear();
    // A wrap width of 0 means no wrapping, so a wrapped box is kept to at least 1. Breaks are
    // measured by layout_ when set, but each line's stored width comes from the font drawn here,
    // so alignment fits the real glyphs.
    ui::BreakLines(d.text, size, d.wrap ? std::max(1.f, d.rect.width) : 0.f,
                   layout_ ? *layout_ : *this, [&](std::string_view line) {
                       lines_.push_back({line, width(line, size)});
                   });

    // Alignment counts row by row: 5 gives column 2 and row 1, right and middle.
    const int col = int(d.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = int(d.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    const float lineHeight = size * ui::kLineSpacing;
    const float total = lineHeight * float(lines_.size());
    const float top = screenHeight - (d.rect.y + d.rect.height);  // ImGui's origin is top-left
    float y = top;
    if (row == 1) y = top + (d.rect.height - total) * 0.5f;
    if (row == 2) y = top + d.rect.height - total;

    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const ImU32 colour = toImColor(d.color);
    // A soft dark drop under the glyphs keeps light text readable on bright 3D behind it.
    const float drop = std::max(1.f, size / 24.f);
    // Scaled by the text's own alpha so the shadow fades out with it.
    const ImU32 shadow = IM_COL32(0, 0, 0, int(std::clamp(d.color.a, 0.f, 1.f) * 150.f));
    for (const Line& line : lines_) {
        float x = d.rect.x;
        if (col == 1) x += (d.rect.width - line.width) * 0.5f;
        if (col == 2) x += d.rect.width - line.width;
        float yy = y + (lineHeight - size) * 0.5f;
        if (!line.text.empty()) {
            const char* b = line.text.data();
            const char* e = b + line.text.size();
            dl->AddText(font, size, ImVec2(x + drop, yy + drop), shadow, b, e);
            dl->AddText(font, size, ImVec2(x, yy), colour, b, e);
        }
        y += lineHeight;
    }
}

// An ellipse or ring inside the rectangle (a ring's line runs inside its edge).
void WidgetPainter::shape(const ui::DrawItem& d, float screenHeight) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const ImVec2 centre(d.rect.x + d.rect.width * 0.5f,
                        screenHeight - (d.rect.y + d.rect.height * 0.5f));
    const float radius = std::min(d.rect.width, d.rect.height) * 0.5f;
    const ImU32 colour = toImColor(d.color);
    if (d.shape == Image::Shape::Ellipse || d.thickness * 0.5f >= radius) {
        dl->AddCircleFilled(centre, radius, colour, 32);
        return;
    }
    const float line = std::max(1.f, d.thickness);
    const float fill = std::clamp(d.fillAmount, 0.f, 1.f);
    if (fill >= 1) {
        dl->AddCircle(centre, radius - line * 0.5f, colour, 32, line);
        return;
    }
    // A part-filled ring runs clockwise from the top, as a hold's progress does.
    const float top = -kHalfPi;
    dl->PathArcTo(centre, radius - line * 0.5f, top, top + fill * 2 * kPi,
                  std::max(2, int(32 * fill)));
    dl->PathStroke(colour, 0, line);
}

void WidgetPainter::draw(const std::vector<ui::DrawItem>& items, int width, int height, float dt) {
    if (!context_ || width <= 0 || height <= 0) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width), float(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui asserts on a frame time that is not positive, so a paused or first frame gets a
    // nominal one.
    io.DeltaTime = dt > 0 ? dt : 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const float h = float(height);
    // List order is paint order: later items cover earlier ones.
    for (const ui::DrawItem& d : items) {
        if (d.kind == ui::DrawItem::Kind::Text) {
            text(d, h);
            continue;
        }
        float fill = std::clamp(d.fillAmount, 0.f, 1.f);
        if (fill <= 0 || d.color.a <= 0) continue;
        ImVec2 a(d.rect.x, h - (d.rect.y + d.rect.height));
        ImVec2 b(d.rect.x + d.rect.width * fill, h - d.rect.y);
        if (d.shape != Image::Shape::Rectangle) {
            shape(d, h);
            continue;
        }
        GLuint tex = d.texture.empty() ? 0 : texture(d.texture);
        // The picture is cropped, not squeezed: a fill of 0.25 on a 200 wide item draws 50 pixels
        // using the left quarter of the texture. Id 0 falls through to the flat colour.
        if (tex)
            dl->AddImage(ImTextureID(uintptr_t(tex)), a, b, ImVec2(0, 0), ImVec2(fill, 1),
                         toImColor(d.color));
        else
            dl->AddRectFilled(a, b, toImColor(d.color));
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace pf::render
