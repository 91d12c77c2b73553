#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdlib>

// Renders one of our SVG drawings to a PNG of the given size, so that the pictures that must be
// PNG are built from sources and no binary is kept in the repository.
//   corvane_svg2png <input.svg> <output.png> <width> <height>
int main(int argc, char* argv[])
{
    QTextStream err(stderr);
    if (argc != 5) {
        err << "usage: corvane_svg2png <input.svg> <output.png> <width> <height>\n";
        return EXIT_FAILURE;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    bool widthOk = false;
    bool heightOk = false;
    const int width = QString::fromLocal8Bit(argv[3]).toInt(&widthOk);
    const int height = QString::fromLocal8Bit(argv[4]).toInt(&heightOk);
    if (!widthOk || !heightOk || width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        err << "corvane_svg2png: invalid size\n";
        return EXIT_FAILURE;
    }

    QSvgRenderer renderer(input);
    if (!renderer.isValid()) {
        err << "corvane_svg2png: cannot read " << input << '\n';
        return EXIT_FAILURE;
    }

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    if (!image.save(output, "PNG")) {
        err << "corvane_svg2png: cannot write " << output << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
