// Button pictures: where the file is looked for, what a missing or broken file says, the formats
// that load, and when a kept picture is read again.
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include "qt_suite.h"

#include "stage/pictures/picture_loader.h"

using vok::stage::_load_button_image;

namespace {

// Leaving the function closes the file and flushes it, so a load straight after sees the bytes. A
// failed QVERIFY returns from this helper only: the calling test goes on, already marked as
// failed.
void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The suffix of `path` decides the file format that save() writes, while `format` sets only the
// pixel layout handed to it. An existing file is overwritten, which the tests on re-reading depend
// on.
void write_picture(const QString& path, QColor colour,
                   QImage::Format format = QImage::Format_ARGB32, QSize size = {30, 20}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    // A palette of the one colour: Qt's own palette would dither it.
    const QImage converted = format == QImage::Format_Indexed8
                                 ? image.convertToFormat(format, QList<QRgb>{colour.rgba()})
                                 : image.convertToFormat(format);
    QVERIFY(converted.save(path));
}

// setFileTime() needs an open file. ReadWrite keeps the contents, where WriteOnly alone would cut
// the file to nothing. Call this after the last write, since writing moves the time again.
void set_modified(const QString& path, const QDateTime& time) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// (24, 24) is the middle of a 48 by 48 button picture, well away from edges that scaling could
// blend.
QRgb centre_of(const vok::stage::PictureResult& result) {
    return result.picture.toImage().pixel(24, 24);
}

}  // namespace

class PictureLoaderTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    QString in_folder(const QString& name) const { return folder_.filePath(name); }

  private slots:
    // Qt Test runs this first and runs no other test if it fails.
    void initTestCase() { QVERIFY(folder_.isValid()); }

    // The centre of a one-colour picture keeps the colour the file decodes to (a lossy format may
    // shift it a little from the colour written).
    void loads_at_button_size_data() {
        // The pixel format travels as an int and is cast back to QImage::Format in the test.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::newRow("png with alpha") << "a.png" << int(QImage::Format_ARGB32);
        QTest::newRow("jpeg") << "b.jpg" << int(QImage::Format_RGB32);
        QTest::newRow("grey png") << "c.png" << int(QImage::Format_Grayscale8);
        QTest::newRow("palette png") << "d.png" << int(QImage::Format_Indexed8);
        QTest::newRow("bmp") << "e.bmp" << int(QImage::Format_RGB32);
        QTest::newRow("webp") << "f.webp" << int(QImage::Format_ARGB32);
    }
    void loads_at_button_size() {
        QFETCH(QString, name);
        QFETCH(int, format);
        // Which formats can be written depends on the Qt image plugins installed, webp above all.
        // A missing writer skips this row and leaves the others running.
        if (!QImageWriter::supportedImageFormats().contains(QFileInfo(name).suffix().toLatin1())) {
            QSKIP("no writer for this format");
        }
        write_picture(in_folder(name), QColor(200, 60, 30), QImage::Format(format));
        const auto result = _load_button_image(name, folder_.path());
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.picture.size(), QSize(48, 48));
        // The file is decoded a second time with plain QImage as the reference. (15, 10) is the
        // middle of the 30 by 20 source, as (24, 24) is of the result. For the grey row this gives
        // the grey that was stored, not 200, 60, 30.
        const QRgb expected = QImage(in_folder(name)).pixel(15, 10);
        const QRgb centre = centre_of(result);
        const int difference = std::max({std::abs(qRed(centre) - qRed(expected)),
                                         std::abs(qGreen(centre) - qGreen(expected)),
                                         std::abs(qBlue(centre) - qBlue(expected))});
        // The channel that is furthest off decides: where 200 is expected, 198 passes and 197
        // fails.
        QVERIFY2(difference <= 2, qPrintable(QString::number(centre, 16)));
    }

    // A photo far above Qt's decoding limit (6000 × 6000 pixels, 144 MB decoded) still shows.
    void a_huge_photo_is_decoded_at_a_size_the_stage_needs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::newRow("jpeg") << "huge.jpg" << int(QImage::Format_RGB32);
        QTest::newRow("png") << "huge.png" << int(QImage::Format_ARGB32);
    }
    void a_huge_photo_is_decoded_at_a_size_the_stage_needs() {
        QFETCH(QString, name);
        QFETCH(int, format);
        write_picture(in_folder(name), QColor(0, 0, 255), QImage::Format(format), {6000, 6000});
        const auto result = _load_button_image(name, folder_.path());
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.picture.size(), QSize(48, 48));
        QVERIFY(qBlue(centre_of(result)) > 240 && qRed(centre_of(result)) < 15);
    }

    // A relative path is taken from the base folder, an absolute one as it is.
    void finds_the_file_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("base_folder");
        QTest::addColumn<QString>("error");
        const QString missing = QStringLiteral("/no/such/folder");
        QTest::newRow("relative") << "pics/ok.png" << folder_.path() << "";
        // The base folder does not exist here, so the row fails if the loader joins it to an
        // absolute path.
        QTest::newRow("absolute") << in_folder("pics/ok.png") << missing << "";
        QTest::newRow("relative, missing")
            << "pics/none.png" << folder_.path()
            << "文件不存在: " + QDir(folder_.path()).filePath("pics/none.png");
        QTest::newRow("absolute, missing")
            << in_folder("none.png") << missing << "文件不存在: " + in_folder("none.png");
        // The picture does exist under the test folder, so an error here also shows that no other
        // folder is tried.
        QTest::newRow("relative to the wrong folder")
            << "pics/ok.png" << missing << "文件不存在: /no/such/folder/pics/ok.png";
    }
    void finds_the_file() {
        QFETCH(QString, path);
        QFETCH(QString, base_folder);
        QFETCH(QString, error);
        // mkpath() also succeeds when the folder is already there, so every row can call it.
        QVERIFY(QDir(folder_.path()).mkpath("pics"));
        write_picture(in_folder("pics/ok.png"), Qt::blue);
        const auto result = _load_button_image(path, base_folder);
        QCOMPARE(result.error, error);
        // Picture and error exclude each other: the picture is null exactly in the rows that
        // expect an error.
        QCOMPARE(result.picture.isNull(), !error.isEmpty());
    }

    void broken_file_gives_the_decoding_reason_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << QByteArray("this is not a picture at all");
        QTest::newRow("empty") << QByteArray();
        QByteArray png;
        QBuffer buffer(&png);
        QImage(64, 64, QImage::Format_ARGB32).save(&buffer, "PNG");
        // Half of the bytes still hold the PNG signature, so this row starts like a real picture,
        // unlike the garbage one.
        QTest::newRow("cut short") << png.left(png.size() / 2);
    }
    void broken_file_gives_the_decoding_reason() {
        QFETCH(QByteArray, bytes);
        // Each row overwrites the same file. Even the empty row leaves a file on disk, so the
        // answer must be a decoding error and not the message for a missing file.
        write_bytes(in_folder("broken.png"), bytes);
        const auto result = _load_button_image("broken.png", folder_.path());
        QVERIFY(result.picture.isNull());
        // The error name depends on how far the decoder got, so any of these will do, but some
        // text must follow the colon.
        static const QRegularExpression reason(
            QStringLiteral("^Qt 解码失败 \\((UnsupportedFormatError|InvalidDataError|"
                           "UnknownError|DeviceError|FileNotFoundError): .+\\)$"));
        QVERIFY2(reason.match(result.error).hasMatch(), qPrintable(result.error));
    }

    void garbage_is_an_unsupported_format() {
        write_bytes(in_folder("garbage.png"), "this is not a picture at all");
        QCOMPARE(_load_button_image("garbage.png", folder_.path()).error,
                 QStringLiteral("Qt 解码失败 (UnsupportedFormatError: Unsupported image format)"));
    }

    // BMP files of one size and format have the same length, so only the time tells them apart.
    void kept_until_the_file_changes() {
        const QString path = in_folder("kept.bmp");
        // A fixed time in the past lets two different files carry the same stamp, and the two
        // seconds added later still do not reach the present.
        const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
        write_picture(path, Qt::red, QImage::Format_RGB32);
        set_modified(path, time);
        QCOMPARE(centre_of(_load_button_image(path, {})), qRgb(255, 0, 0));

        write_picture(path, Qt::green, QImage::Format_RGB32);
        // The file is green now, but its length and time are those of the red one, so the kept red
        // picture must come back.
        set_modified(path, time);
        QCOMPARE(centre_of(_load_button_image(path, {})), qRgb(255, 0, 0));

        // Only the time changes, and that alone must cause a new read. Two whole seconds also show
        // on file systems that store times coarsely.
        set_modified(path, time.addSecs(2));
        QCOMPARE(centre_of(_load_button_image(path, {})), qRgb(0, 255, 0));

        // The opposite case: the time equals that of the last load, but one more pixel in each row
        // makes the file longer, so the length alone must cause a new read.
        write_picture(path, Qt::blue, QImage::Format_RGB32, {31, 20});
        set_modified(path, time.addSecs(2));
        QCOMPARE(centre_of(_load_button_image(path, {})), qRgb(0, 0, 255));
    }

    void failure_is_not_kept() {
        const QString path = in_folder("later.png");
        // The file exists but cannot be decoded, so the first load fails. The same path must load
        // once a real picture replaces it.
        write_bytes(path, "not yet");
        QVERIFY(!_load_button_image(path, {}).ok());
        write_picture(path, Qt::red);
        const auto result = _load_button_image(path, {});
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(centre_of(result), qRgb(255, 0, 0));

        // A good picture of this path was loaded just before. Once the file is gone the error must
        // come back, not that picture.
        QVERIFY(QFile::remove(path));
        QCOMPARE(_load_button_image(path, {}).error, "文件不存在: " + path);
    }
};

VOK_QT_TEST(PictureLoaderTest)
#include "picture_loader_test.moc"
