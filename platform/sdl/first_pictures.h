#pragma once
// The pictures the last run's first frame drew, each with the size of its texture: a small
// file in the data folder, so that the next start can decode and shrink them while SDL
// opens the window. It only ever says what to decode early; a picture decoded for a size
// the first frame does not draw it at is thrown away and decoded again.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/disk_files.h"
#include "platform/services.h"

namespace platform {

struct FirstPicture {
    std::string path;  // an asset path
    int w = 0, h = 0;  // the texture's size in pixels
    bool operator==(const FirstPicture&) const = default;
};

inline constexpr const char* kFirstPicturesFile = "first-frame.txt";

// The file's text: a header line, then one "path width height" line a picture.
std::string first_pictures_text(const std::vector<FirstPicture>& pictures);
// The pictures of a text first_pictures_text wrote; empty for anything else, so that a
// damaged or foreign file only costs the early start.
std::vector<FirstPicture> parse_first_pictures(std::string_view text);
// The list the last run left in `files`; empty when there is none or it cannot be read.
std::vector<FirstPicture> read_first_pictures(const DiskFiles& files);

}  // namespace platform
