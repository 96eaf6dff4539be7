// Resizing with a Lanczos-3 filter (Qt's own smooth scaling is bilinear).
#pragma once

#include <QImage>
#include <QSize>

namespace vok::stage {

// Any format in; the result keeps an alpha channel when the source has one. The aspect ratio
// follows `size`, not the source. A null or empty source or size gives a null image.
QImage lanczos_resize(const QImage& source, QSize size);

}  // namespace vok::stage
