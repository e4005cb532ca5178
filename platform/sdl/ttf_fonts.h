#pragma once
// Font faces read once through the assets, TTF_Font objects per (face, pixel size),
// text measured exactly as the renderer draws it, and image sizes.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// The lines a text breaks into at a size, in canvas units.
struct TextBlock {
    std::vector<std::string> lines;
    float w = 0, h = 0;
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
    // How often face files were read; each face once.
    int face_reads() const { return face_reads_; }

  private:
    const Assets& assets_;
    // The bytes must outlive every TTF_Font opened on them.
    std::map<std::string, std::unique_ptr<std::string>> faces_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, TextBlock> blocks_;
    std::unordered_map<std::string, Size> images_;
    int face_reads_ = 0;
};

}  // namespace platform
