// What the help tests share: writing the files they read, and reading the
// pictures a viewer's document shows.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class QTextDocument;

// Writes `bytes` as the whole file at `path` (a test failure when it cannot).
void WriteFile(const QString& path, const QByteArray& bytes);

// Every picture of the document in the order of its text, as it is drawn.
QList<QImage> ShownPictures(QTextDocument* doc);
