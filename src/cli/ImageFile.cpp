#include "ImageFile.h"

#include "io/File.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace vardo::cli {

namespace {
const char* formatOf(const std::string& path) {
    const auto dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    if (ext == ".png") return "PNG";
    if (ext == ".bmp") return "BMP";
    if (ext == ".jpg") return "JPEG";
    return nullptr;
}
} // namespace

bool isPictureExtension(const std::string& path) {
    return formatOf(path) != nullptr;
}

bool writePicture(const Picture& picture, const std::string& path) {
    const char* format = formatOf(path);
    if (!format) return false;
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x)
            line[x] = picture.at(x, y);
    }
    // Encoded first, then written beside the old file and renamed over it: a full disk leaves the old one
    // whole instead of a truncated picture.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, 95)) return false;
    return replaceFileContents(path,
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace vardo::cli
