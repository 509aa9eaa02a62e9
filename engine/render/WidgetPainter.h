// Draws the widget draw list with Dear ImGui's draw lists: panels, pictures and text labels,
// already placed and scaled by the widget model. ImGui only paints here: it never sees the
// pointer or the keys, so every hit test goes through the widget model as in headless runs.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Gl.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDraw.h"

struct ImGuiContext;
struct ImFont;
struct SDL_Window;

namespace pf::render {

// It measures with its font's widths (ui::FontMetrics) when the layout cannot estimate them.
class WidgetPainter : public ui::FontMetrics {
  public:
    WidgetPainter() = default;
    WidgetPainter(const WidgetPainter&) = delete;
    WidgetPainter& operator=(const WidgetPainter&) = delete;
    ~WidgetPainter();

    // Needs a current GL context. `window` may be null (tests draw into a hidden window's
    // context without telling ImGui about it). Fonts come from `contentDir`/fonts when it has
    // a .ttf, else from the system's DejaVu Sans, else ImGui's small built-in font.
    bool init(SDL_Window* window, gl::Dialect dialect, const std::string& contentDir,
              std::string& error);
    void shutdown();
    bool ready() const { return context_ != nullptr; }
    // Which font file is in use ("" for the built-in one).
    const std::string& fontFile() const { return fontFile_; }
    // The system's sans font, whose widths ui::EstimatedFont() holds: the layout can then
    // measure as a headless run does, and a window and its headless replay place every widget
    // alike. Another font measures for itself.
    bool measuresAsEstimated() const;
    // Where text breaks into lines: the layout's measure, so each box holds what is drawn in
    // it (the estimate's widths are rounded up, so its lines never run wider than real glyphs).
    void breakLinesWith(const ui::FontMetrics* layout) { layout_ = layout; }

    // Paints over whatever the default framebuffer holds, `width` x `height` pixels.
    void draw(const std::vector<ui::DrawItem>& items, int width, int height, float dt);

    float width(std::string_view text, float pixels) const override;

  private:
    struct Line {
        std::string_view text;
        float width;
    };
    ImFont* fontFor(float pixels) const;
    void text(const ui::DrawItem& item, float screenHeight);
    void shape(const ui::DrawItem& item, float screenHeight);
    GLuint texture(std::string_view name);

    ImGuiContext* context_ = nullptr;
    bool sdlBackend_ = false;
    std::vector<ImFont*> fonts_;  // baked sizes, smallest first
    std::string fontFile_;
    const ui::FontMetrics* layout_ = nullptr;  // null: its own widths
    std::string contentDir_;
    std::vector<Line> lines_;
    std::unordered_map<std::string, GLuint> textures_;  // 0: missing, reported once
};

}  // namespace pf::render
