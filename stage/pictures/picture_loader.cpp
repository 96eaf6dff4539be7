// A picture is decoded once and then served from a cache keyed by its full path; the file's
// modification time and size, read before every use, tell whether the kept copy is still good.
// Only successes are kept, so a file that fails now is tried afresh at the next drawing.
#include "stage/pictures/picture_loader.h"

#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "stage/pictures/lanczos.h"

namespace vok::stage {
namespace {

constexpr QSize button_picture_size(48, 48);

// Enough for every picture of a large program; the least recently used ones go first.
constexpr int max_kept_pictures = 256;

// A photo larger than this on either side is decoded straight at `predecoded_size` (JPEG
// readers do that without ever holding the whole photo), then brought to button size.
constexpr int large_side = 1024;
constexpr QSize predecoded_size(384, 384);

// Qt's readers refuse images above 128 MB decoded; a run may take 1 GiB of memory, and so may a
// picture that cannot be decoded at a smaller size.
constexpr int allocation_limit_mb = 1024;

// Kept as an image, not a pixmap: the cache is static and may outlive the application object,
// which a pixmap must not. Turning 48 × 48 pixels into a pixmap costs next to nothing.
struct KeptPicture {
    QDateTime modified;
    qint64 size = 0;
    QImage image;
};

// Used from the interface thread only (stage drawing), so it needs no lock.
QCache<QString, KeptPicture>& kept_pictures() {
    static QCache<QString, KeptPicture> cache(max_kept_pictures);
    return cache;
}

QString full_path_of(const QString& path, const QString& base_folder) {
    if (QDir::isAbsolutePath(path)) return path;
    return QDir(base_folder).filePath(path);
}

QString reader_error_name(QImageReader::ImageReaderError error) {
    switch (error) {
        case QImageReader::FileNotFoundError:
            return QStringLiteral("FileNotFoundError");
        case QImageReader::DeviceError:
            return QStringLiteral("DeviceError");
        case QImageReader::UnsupportedFormatError:
            return QStringLiteral("UnsupportedFormatError");
        case QImageReader::InvalidDataError:
            return QStringLiteral("InvalidDataError");
        case QImageReader::UnknownError:
            break;
    }
    return QStringLiteral("UnknownError");
}

// The reason shown when Qt's readers cannot give a picture: decoder, kind of failure, its text.
QString decoding_failure(const QString& kind, const QString& text) {
    return QStringLiteral("Qt 解码失败 (%1: %2)").arg(kind, text);
}

bool is_resizable_as_is(QImage::Format format) {
    switch (format) {
        case QImage::Format_RGB32:
        case QImage::Format_RGB888:
        case QImage::Format_RGBX8888:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_RGBA8888:
        case QImage::Format_RGBA8888_Premultiplied:
        case QImage::Format_Grayscale8:
            return true;
        default:
            return false;
    }
}

// Reads the file and brings it to button size. On failure `error` is the reason.
struct Decoded {
    QImage image;
    QString error;
};

Decoded decode(const QString& full_path) {
    QImageReader reader(full_path);
    reader.setAllocationLimit(allocation_limit_mb);
    const QSize size = reader.size();
    if (size.width() > large_side || size.height() > large_side) {
        reader.setScaledSize(predecoded_size);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return {{}, decoding_failure(reader_error_name(reader.error()), reader.errorString())};
    }
    if (!is_resizable_as_is(image.format())) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    QImage resized = lanczos_resize(image, button_picture_size);
    if (resized.isNull()) {
        return {{},
                decoding_failure(reader_error_name(QImageReader::UnknownError),
                                 QStringLiteral("Unable to convert or resize the image"))};
    }
    return {resized, {}};
}

}  // namespace

PictureResult _load_button_image(const QString& path, const QString& base_folder) {
    const QString full_path = full_path_of(path, base_folder);
    const QFileInfo file(full_path);
    if (!file.exists()) return {{}, QStringLiteral("文件不存在: %1").arg(full_path)};

    // Stamped before decoding: a file replaced meanwhile is read again next time.
    const QDateTime modified = file.lastModified();
    const qint64 size = file.size();
    auto& cache = kept_pictures();
    if (const KeptPicture* kept = cache.object(full_path)) {
        if (kept->modified == modified && kept->size == size) {
            return {QPixmap::fromImage(kept->image), {}};
        }
    }
    Decoded decoded = decode(full_path);
    if (decoded.image.isNull()) {
        cache.remove(full_path);
        return {{}, decoded.error};
    }
    cache.insert(full_path, new KeptPicture{modified, size, decoded.image});
    return {QPixmap::fromImage(decoded.image), {}};
}

}  // namespace vok::stage
