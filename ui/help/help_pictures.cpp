#include "help_pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>
#include <map>

#include "help_budget.h"
#include "help_document.h"

namespace help = quorvel::help;

QImage BlankPicture() {
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
}

namespace {

// The picture at `path`, or a null image. `pixelsLeft` is what the budget
// still allows, and shrinks by what this picture takes.
QImage Decode(const std::string& path, const help::PictureOpener& open, qint64& pixelsLeft) {
    const help::FileBytes file = open(path, help::kMaxPictureBytes);
    if (file.status != help::FileBytes::Ok) return {};
    QByteArray bytes = QByteArray::fromStdString(file.bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only PNG, the format our pictures are drawn in: no other decoder is
    // handed bytes from a folder someone else filled.
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();  // from the header alone
    if (!size.isValid() || size.isEmpty() || size.width() > help::kMaxPictureSide ||
        size.height() > help::kMaxPictureSide)
        return {};
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > pixelsLeft) return {};
    QImage image = reader.read();
    if (image.isNull() || image.size() != size) return {};
    pixelsLeft -= pixels;
    return image;
}

}  // namespace

void AddHelpPictures(QTextDocument& document, const QString& helpFolder,
                     const std::vector<std::string>& pictures, const help::PictureOpener& open) {
    const std::string folder = help::CanonicalPath(QFile::encodeName(helpFolder).toStdString());
    qint64 pixelsLeft = help::kMaxPicturePixels;
    // Two names for one file ("a.png", "./a.png") decode it once.
    std::map<std::string, QImage> decoded;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string path = help::PicturePath(folder, pictures[i]);
        QImage image;
        if (!path.empty()) {
            const auto known = decoded.find(path);
            image = known != decoded.end() ? known->second
                                           : (decoded[path] = Decode(path, open, pixelsLeft));
        }
        document.addResource(QTextDocument::ImageResource,
                             QUrl(QString::fromStdString(help::PictureName(i))),
                             image.isNull() ? BlankPicture() : image);
    }
}
