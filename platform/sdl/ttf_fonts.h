#pragma once
// Font faces read once through the assets, TTF_Font objects per (face, pixel size),
// text measured exactly as the renderer draws it, and image sizes.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/text_shaping.h"
#include "platform/services.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// The lines a text breaks into at a size, in canvas units, each split into runs that carry
// the face that draws them.
struct TextBlock {
    std::vector<std::string> lines;
    std::vector<ShapedLine> shaped;
    float w = 0, h = 0;
};

// The vertical room of lines whose runs are drawn in several faces: every run sits on one
// baseline, ascent below the line's top.
struct LineMetrics {
    int ascent = 0, height = 0, skip = 0;
};

class TtfFonts : public Fonts {
  public:
    explicit TtfFonts(const Assets& assets);
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    bool load_face(const std::string& file) override;
    Size measure_text(const std::string& file, int size, std::string_view text,
                      float wrap_width = 0) override;
    Size image_size(const std::string& path) override;

    // The face at a pixel size, or null when the face cannot be read.
    TTF_Font* font(const std::string& file, int px);
    const TextBlock& block(const std::string& file, int size, std::string_view text,
                           float wrap_width);
    // Whether a face has a glyph of its own for a code point; each answer is kept.
    bool provides(const std::string& file, char32_t cp);
    // A line of text set in file, in runs split per script, direction and drawing face.
    ShapedLine faced_line(const std::string& file, std::string_view line, bool kana_text);
    // The font that draws a run of text set in file.
    TTF_Font* run_font(const std::string& file, int px, const TextRun& run);
    int faced_width(const std::string& file, int px, const ShapedLine& line);
    LineMetrics metrics(const std::string& file, int px, const std::vector<ShapedLine>& lines);
    void set_fallback_faces(const FallbackFaces& faces) override;
    void prefer_japanese(bool on) override;
    // Closes every sized font, and with them their glyph caches; what is drawn or measured
    // next opens its sizes again from the faces kept in memory. For a screen change.
    void close_sizes();
    // Faces that could not be read are tried again, and what was measured without them is
    // measured again (for assets that arrive later, as on the web).
    void forget_missing();
    // How often face files were read; each face once.
    int face_reads() const { return face_reads_; }

  private:
    const Assets& assets_;
    // The bytes must outlive every TTF_Font opened on them.
    std::map<std::string, std::unique_ptr<std::string>> faces_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, TextBlock> blocks_;
    std::unordered_map<std::string, std::unordered_map<char32_t, bool>> provided_;
    std::unordered_map<std::string, Size> images_;
    int face_reads_ = 0;
    bool japanese_ = false;
    FallbackFaces fallback_;
};

}  // namespace platform
