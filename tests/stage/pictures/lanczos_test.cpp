// The resampler against a plain two-dimensional Lanczos-3 sum in double precision, plus the
// properties that set it apart from Qt's own smooth scaling.
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <numbers>
#include "qt_suite.h"

#include "stage/pictures/lanczos.h"

using vok::stage::lanczos_resize;

namespace {

// Lanczos-3 kernel: 1 at the centre, 0 from a distance of 3 on. Zero is handled apart because the
// formula would divide 0 by 0. Between the two it dips below zero: at 1.5 it is 3 * -1 * 1 / 22.2,
// about -0.135, and such negative weights are what cause ringing.
double reference_lanczos3(double x) {
    if (std::abs(x) >= 3.0) return 0.0;
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// The form both sides compare in: grey stays grey, alpha is premultiplied, the rest RGB.
QImage comparable(const QImage& image) {
    // Must come first: a grey image has no alpha either and would otherwise be widened to three
    // channels.
    if (image.format() == QImage::Format_Grayscale8) return image;
    if (image.hasAlphaChannel()) {
        // Filtering has to happen on premultiplied colour, so that transparent pixels add no
        // colour of their own.
        return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

// Bytes per pixel, valid only for what comparable() returns: anything neither grey nor RGB888 is
// taken to be its four-byte RGBA format.
int channels_of(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Grayscale8:
            return 1;
        case QImage::Format_RGB888:
            return 3;
        default:
            return 4;
    }
}

// Every output pixel is the sum over every source pixel, weighted by the kernel in x times the
// kernel in y (each stretched by its axis's shrink factor), divided by the sum of the weights.
QImage reference_resize(const QImage& source_image, QSize size) {
    const QImage source = comparable(source_image);
    const int channels = channels_of(source);
    const double scale_x = double(source.width()) / size.width();
    const double scale_y = double(source.height()) / size.height();
    // Shrinking widens the kernel so that it covers all the source pixels that merge into one.
    // Growing from 30 to 48 gives a scale of 0.625, but the stretch stays at 1, so the kernel
    // keeps its reach of three source pixels.
    const double stretch_x = std::max(scale_x, 1.0);
    const double stretch_y = std::max(scale_y, 1.0);
    QImage result(size, source.format());
    for (int oy = 0; oy < size.height(); ++oy) {
        for (int ox = 0; ox < size.width(); ++ox) {
            std::vector<double> sum(channels, 0.0);
            double total = 0.0;
            for (int sx = 0; sx < source.width(); ++sx) {
                // Distances run between pixel centres, hence the halves. For 100 to 48 the scale
                // is 2.083: output 0 is centred at 1.042 in the source, so source pixel 0 at 0.5
                // lies -0.26 kernel units away.
                const double wx = reference_lanczos3((sx + 0.5 - (ox + 0.5) * scale_x) / stretch_x);
                if (wx == 0.0) continue;
                for (int sy = 0; sy < source.height(); ++sy) {
                    const double w =
                        wx * reference_lanczos3((sy + 0.5 - (oy + 0.5) * scale_y) / stretch_y);
                    const uchar* pixel = source.constScanLine(sy) + sx * channels;
                    for (int c = 0; c < channels; ++c)
                        sum[c] += w * pixel[c];
                    total += w;
                }
            }
            uchar* target = result.scanLine(oy) + ox * channels;
            for (int c = 0; c < channels; ++c) {
                // Dividing by the total evens out the weights, also at the borders where part of
                // the kernel falls outside the image. Negative weights can push a sum past either
                // end of the byte range, so it is clamped before the cast.
                target[c] = uchar(std::lround(std::clamp(sum[c] / total, 0.0, 255.0)));
            }
            // In premultiplied form no colour may exceed alpha, but each channel rings by itself.
            // A red of 210 with an alpha of 200 is cut to 200.
            if (channels == 4) {
                for (int c = 0; c < 3; ++c)
                    target[c] = std::min(target[c], target[3]);
            }
        }
    }
    return result;
}

// Compares raw bytes, so both images need the same size and format. Only pixel bytes are read: an
// RGB row 37 pixels wide has 111 of them, and the scan line's padding after that is undefined.
int max_channel_difference(const QImage& a, const QImage& b) {
    int largest = 0;
    const int row_bytes = a.width() * channels_of(a);
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 0; i < row_bytes; ++i) {
            largest = std::max(largest, std::abs(a.constScanLine(y)[i] - b.constScanLine(y)[i]));
        }
    }
    return largest;
}

QImage gradient(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixel(x, y, qRgb(255 * x / size.width(), 255 * y / size.height(), 90));
        }
    }
    return image;
}

// Integer division numbers the squares: with a side of 4, x from 0 to 3 is column 0 and 4 to 7 is
// column 1. The parity of column plus row picks the shade.
QImage checkerboard(QSize size, int square) {
    QImage image(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.scanLine(y)[x] = ((x / square + y / square) % 2) ? 230 : 20;
        }
    }
    return image;
}

// Smooth blobs plus noise: like a photo, neither flat nor pure noise.
QImage photo_like(QSize size, bool with_alpha) {
    // The fixed seed makes each run of the test see the same picture.
    QRandomGenerator random(7);
    QImage image(size, with_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int base = int(120 + 80 * std::sin(x * 0.21) * std::cos(y * 0.17));
            // Adds a whole number from -spread to +spread. The base lies between 40 and 200, so a
            // spread of 90 could reach -50 or 290 without the clamp.
            const auto noisy = [&](int spread) {
                return std::clamp(base + int(random.bounded(2 * spread + 1)) - spread, 0, 255);
            };
            image.setPixel(x, y,
                           qRgba(noisy(60), noisy(30), noisy(90),
                                 with_alpha ? int(random.bounded(256)) : 255));
        }
    }
    return image;
}

QImage step_edge(QSize size, int dark, int light) {
    QImage image(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.scanLine(y)[x] = x < size.width() / 2 ? dark : light;
        }
    }
    return image;
}

// Darkest and lightest grey. The bounds start reversed so that the first pixel sets both; an image
// without pixels would return 255 and 0.
std::pair<int, int> grey_range(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    int low = 255;
    int high = 0;
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            low = std::min<int>(low, grey.constScanLine(y)[x]);
            high = std::max<int>(high, grey.constScanLine(y)[x]);
        }
    }
    return {low, high};
}

}  // namespace

class LanczosTest : public QObject {
    Q_OBJECT

  private slots:
    void matches_direct_sum_data() {
        QTest::addColumn<QImage>("source");
        QTest::addColumn<QSize>("size");
        QTest::newRow("gradient shrunk") << gradient({100, 70}) << QSize(48, 48);
        QTest::newRow("checkerboard shrunk") << checkerboard({64, 64}, 4) << QSize(48, 48);
        QTest::newRow("checkerboard grown") << checkerboard({30, 30}, 3) << QSize(48, 48);
        // The axes shrink by different factors, about 3.2 and 1.7, so mixing up width and height
        // would show.
        QTest::newRow("photo, own aspect") << photo_like({120, 90}, false) << QSize(37, 53);
        QTest::newRow("photo with alpha") << photo_like({90, 120}, true) << QSize(48, 48);
        // With a single source pixel the division by the weight cancels out, so the whole result
        // must have that pixel's colour.
        QTest::newRow("one pixel") << photo_like({1, 1}, true) << QSize(48, 48);
    }
    void matches_direct_sum() {
        QFETCH(QImage, source);
        QFETCH(QSize, size);
        const QImage resized = lanczos_resize(source, size);
        QCOMPARE(resized.size(), size);
        QCOMPARE(resized.hasAlphaChannel(), source.hasAlphaChannel());
        const QImage expected = reference_resize(source, size);
        // Checked before the bytes are compared, since max_channel_difference reads both images
        // with the first one's row length.
        QCOMPARE(channels_of(comparable(resized)), channels_of(expected));
        // One step of tolerance allows for different rounding in the two calculations.
        QVERIFY2(
            max_channel_difference(comparable(resized), expected) <= 1,
            qPrintable(QString::number(max_channel_difference(comparable(resized), expected))));
    }

    // Lanczos rings at a sharp edge, above and below both sides; bilinear never leaves them.
    void rings_where_bilinear_does_not() {
        const QImage edge = step_edge({12, 12}, 60, 190);
        const auto [low, high] = grey_range(lanczos_resize(edge, {48, 48}));
        // The edge's sides are 60 and 190, so the overshoot must be more than 5 levels each way,
        // beyond what rounding could produce.
        QVERIFY2(low < 55 && high > 195, qPrintable(QStringLiteral("%1..%2").arg(low).arg(high)));
        const auto [qt_low, qt_high] =
            grey_range(edge.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QVERIFY(qt_low >= 60 && qt_high <= 190);
    }

    // White beside fully transparent black: the half-covered pixels along the border are still
    // white, not the grey that filtering unpremultiplied colour would give.
    void transparent_edge_keeps_its_colour() {
        QImage source(100, 100, QImage::Format_ARGB32);
        source.fill(Qt::transparent);
        for (int y = 0; y < 100; ++y) {
            for (int x = 50; x < 100; ++x)
                source.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
        const QImage resized =
            lanczos_resize(source, {48, 48}).convertToFormat(QImage::Format_ARGB32);
        int partly_covered = 0;
        for (int x = 0; x < 48; ++x) {
            const QRgb pixel = resized.pixel(x, 24);
            // Going back from premultiplied colour divides by alpha. Below 16 a single rounding
            // step is worth 17 or more levels of red, so these pixels say nothing about the
            // colour.
            if (qAlpha(pixel) < 16) continue;
            partly_covered += qAlpha(pixel) < 255;
            QVERIFY2(qRed(pixel) >= 250,
                     qPrintable(QStringLiteral("x %1: %2").arg(x).arg(qRed(pixel))));
        }
        // Without this a hard edge with no half-covered pixels would pass the loop above
        // unnoticed.
        QVERIFY(partly_covered > 0);
    }

    // Each row spoils one thing, the source, the width or the height, and leaves the rest valid.
    void nothing_to_resize_gives_null_data() {
        QTest::addColumn<QImage>("source");
        QTest::addColumn<QSize>("size");
        QTest::newRow("null source") << QImage() << QSize(48, 48);
        QTest::newRow("zero width") << gradient({10, 10}) << QSize(0, 48);
        QTest::newRow("negative height") << gradient({10, 10}) << QSize(48, -1);
    }
    void nothing_to_resize_gives_null() {
        QFETCH(QImage, source);
        QFETCH(QSize, size);
        QVERIFY(lanczos_resize(source, size).isNull());
    }
};

VOK_QT_TEST(LanczosTest)
#include "lanczos_test.moc"
