// Pictures on stage buttons: a file named by the program, read with Qt's image readers and
// brought to the 48 × 48 pixels a button shows.
#pragma once

#include <QPixmap>
#include <QString>

namespace vok::stage {

// Exactly one of the two is set.
struct PictureResult {
    QPixmap picture;  // 48 × 48
    QString error;    // why there is no picture, in Chinese, for the output pane
    bool ok() const { return error.isEmpty(); }
};

// `path` is taken as it is when absolute, else from `base_folder` (the open program's folder).
// Decoded pictures are kept by full path, file time and size, so a redraw does not read the
// disk again while the file is unchanged. Interface thread only.
PictureResult _load_button_image(const QString& path, const QString& base_folder);

}  // namespace vok::stage
