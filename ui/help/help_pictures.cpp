/*
 * Decodes the pictures a help page names and registers them with its document, under shared limits
 * on pixels and inflated bytes. A listed name passes the folder check, then the cache, then
 * PictureBudget, and either its image or a blank is registered. The budget lasts for one
 * AddHelpPictures call, so earlier pictures leave less for later ones.
 */
#include "help_pictures.h"

#include <QFile>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <map>

#include "help_budget.h"
#include "help_document.h"
#include "png_picture.h"

namespace help = quorvel::help;

QImage BlankPicture() {
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
}

namespace {

// The first QImage borrows png's bytes without copying; converting to another format gives the
// result pixels of its own, which outlive png.
QImage ToImage(const help::PngPicture& png) {
    const QImage view(png.rgba.data(), png.width, png.height, png.width * 4,
                      QImage::Format_RGBA8888);
    // The formats the toolkit's own reader gives the same pictures.
    bool opaque = true;
    // Alpha is every fourth byte, at 3, 7, 11 and so on; the first value other than 0xFF ends the
    // scan.
    for (std::size_t i = 3; i < png.rgba.size() && opaque; i += 4) opaque = png.rgba[i] == 0xFF;
    return view.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

// The pictures of one document, decoded by DecodePng within the budgets
// for pixels and for inflated bytes, charging every picture that is read
// what its header claims, shown or not.
class PictureBudget {
public:
    PictureBudget(const help::PictureOpener& open, int folder) : open_(open), folder_(folder) {}

    QImage Decode(const std::string& name) {
        if (pixelsLeft_ < help::kMinPicturePixels) return {};
        const help::FileBytes file = open_(folder_, name, help::kMaxPictureBytes);
        if (file.status != help::FileBytes::Ok) return {};
        const help::PngPicture png =
            help::DecodePng(file.bytes, help::HelpPictureLimits(pixelsLeft_, inflatedLeft_));
        // Leaves both budgets untouched, so a smaller picture later in the list may still fit.
        if (png.status == help::PngPicture::TooLarge) return {};
        // Tiny pictures are charged the minimum, which bounds how many can be decoded.
        pixelsLeft_ -= std::max(std::int64_t(png.width) * png.height, help::kMinPicturePixels);
        inflatedLeft_ -= png.inflatedBytes;
        if (png.status != help::PngPicture::Ok) {
            ++undecoded_;
            return {};
        }
        return ToImage(png);
    }

    int undecoded() const { return undecoded_; }

private:
    const help::PictureOpener& open_;
    const int folder_;
    std::int64_t pixelsLeft_ = help::kMaxPicturePixels;
    std::int64_t inflatedLeft_ = help::kMaxPictureInflatedBytes;
    int undecoded_ = 0;
};

}  // namespace

int AddHelpPictures(QTextDocument& document, const QString& helpFolder,
                    const std::vector<std::string>& pictures, const help::PictureOpener& open) {
    const help::HelpFolder folder(QFile::encodeName(helpFolder).toStdString());
    PictureBudget budget(open, folder.Number());
    // Two names for one file ("a.png", "./a.png") decode it once.
    std::map<std::string, QImage> decoded;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string name = help::PictureInFolder(pictures[i]);
        QImage image;
        if (!name.empty() && folder.Number() >= 0) {
            const auto known = decoded.find(name);
            // Failures are cached as null images too, so a repeated name is neither reopened nor
            // counted twice.
            image = known != decoded.end() ? known->second : (decoded[name] = budget.Decode(name));
        }
        // Registered by list position, so two names for one file get an entry each.
        document.addResource(QTextDocument::ImageResource,
                             QUrl(QString::fromStdString(help::PictureName(i))),
                             image.isNull() ? BlankPicture() : image);
    }
    return budget.undecoded();
}
