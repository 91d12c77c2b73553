/*
 * The HTML is parsed into a document that fetches nothing, then cleaned in three passes. Frames
 * and table cells come first, then block and character formats; each loses a background picture
 * that is not a qrc resource. Last, inline pictures with any other name are deleted from the text.
 * The document is then exported back to HTML, with the body tag stripped of its attributes.
 */
#include "core/richtextfilter.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <utility>

namespace {

// Reads the markup without fetching anything it names.
class SealedDocument : public QTextDocument
{
protected:
    // Every resource request gets an empty variant, so setHtml reads nothing that the markup
    // names.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

bool isOwnResource(const QString& name)
{
    // Exact, case-sensitive match. A name without a scheme, such as a plain path, does not count
    // as the application's own.
    return QUrl(name).scheme() == QLatin1String("qrc");
}

// Drops a background picture from a format; true when there was one.
template<typename Format> bool dropBackgroundImage(Format& format)
{
    const QString name = format.stringProperty(QTextFormat::BackgroundImageUrl);
    // A missing property or a qrc picture leaves the format untouched; the caller then writes
    // nothing back.
    if (!format.hasProperty(QTextFormat::BackgroundImageUrl) || isOwnResource(name))
        return false;
    format.clearProperty(QTextFormat::BackgroundImageUrl);
    // A picture the parser could load would also sit in the brush.
    if (format.background().style() == Qt::TexturePattern)
        format.clearBackground();
    return true;
}

void sealFrames(QTextFrame* frame)
{
    QTextFrameFormat frameFormat = frame->frameFormat();
    if (dropBackgroundImage(frameFormat))
        frame->setFrameFormat(frameFormat);
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextCharFormat cellFormat = cell.format();
                // A merged cell answers for every position it spans. Only its top-left position
                // edits it, so each cell is handled once.
                if (cell.row() == row && cell.column() == column && dropBackgroundImage(cellFormat))
                    cell.setFormat(cellFormat);
            }
        }
    }
    // Recurse into nested frames and tables, whose cells may hold frames of their own.
    const QList<QTextFrame*> children = frame->childFrames();
    for (QTextFrame* child : children)
        sealFrames(child);
}

} // namespace

QString RichTextFilter::safeHtml(const QString& html)
{
    // Empty input comes back as it is, without building a document.
    if (html.isEmpty())
        return html;
    SealedDocument document;
    document.setHtml(html);
    sealFrames(document.rootFrame());

    QTextCursor cursor(&document);
    // Start and length of each foreign picture. They are collected during the walk and removed
    // after it, so the blocks and fragments being walked do not change.
    QList<std::pair<int, int>> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        if (dropBackgroundImage(blockFormat)) {
            cursor.setPosition(block.position());
            cursor.setBlockFormat(blockFormat);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat charFormat = fragment.charFormat();
            // Picture fragments are kept or deleted whole; other fragments only lose a background
            // picture.
            if (charFormat.isImageFormat()) {
                if (!isOwnResource(charFormat.toImageFormat().name()))
                    pictures.append({fragment.position(), fragment.length()});
            } else if (dropBackgroundImage(charFormat)) {
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(),
                                   QTextCursor::KeepAnchor);
                cursor.setCharFormat(charFormat);
            }
        }
    }
    // From the end, so that the positions before stay valid.
    for (auto it = pictures.crbegin(); it != pictures.crend(); ++it) {
        // With pictures at (3,1) and (10,1), removing 10 first leaves position 3 intact. The other
        // order would shift the second picture to 9.
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }

    // The export names the font of this document on its body, which would override the font of
    // the item that shows the text.
    QString safe = document.toHtml();
    // Only the first body tag is rewritten: <body style="font-family:..."> becomes <body>.
    static const QRegularExpression body(QStringLiteral("<body[^>]*>"));
    const QRegularExpressionMatch match = body.match(safe);
    if (match.hasMatch())
        safe.replace(match.capturedStart(), match.capturedLength(), QStringLiteral("<body>"));
    return safe;
}
