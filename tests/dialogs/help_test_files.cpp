/*
 * Puts exact bytes on disk for a test and reads back, in text order, the images that a document
 * resolves for its image fragments.
 */
#include "help_test_files.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QList<QImage> ShownPictures(QTextDocument* doc) {
    QList<QImage> pictures;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            // A name that gives no image still adds a null QImage, so later pictures keep their
            // places in the list.
            const QVariant data =
                doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
            pictures << (data.canConvert<QImage>() ? data.value<QImage>() : QImage());
        }
    return pictures;
}
