// Separable Lanczos-3: one pass down the columns, one along the rows, each with a weight table
// computed once per axis. When shrinking, the kernel is stretched by the shrink factor so every
// source pixel contributes (as Pillow and ImageMagick do); weights are normalised per output
// pixel. Colour is filtered premultiplied by alpha, so transparent pixels, whose colour is
// meaningless, add nothing and edges against transparency do not darken.
//
// The vertical pass runs first: it is a weighted sum of whole rows, which the compiler
// vectorises for any channel count, and it leaves only the output's rows for the horizontal pass.
// The intermediate rows stay in float, so the only rounding is the final one.
#include "stage/pictures/lanczos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vok::stage {
namespace {

constexpr double lanczos_radius = 3.0;

double sinc(double x) {
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double lanczos3(double x) {
    if (x <= -lanczos_radius || x >= lanczos_radius) return 0.0;
    return sinc(x) * sinc(x / lanczos_radius);
}

// For each output index along one axis: the first source index and the weights of the source
// indices that follow it, `taps` slots per output index (unused slots are zero).
struct AxisWeights {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights;
    int taps = 0;
};

AxisWeights axis_weights(int in_size, int out_size) {
    const double scale = double(in_size) / out_size;
    const double stretch = std::max(scale, 1.0);
    const double support = lanczos_radius * stretch;
    AxisWeights axis;
    axis.taps = int(std::ceil(support)) * 2 + 1;
    axis.first.resize(out_size);
    axis.count.resize(out_size);
    axis.weights.assign(std::size_t(out_size) * axis.taps, 0.0f);
    std::vector<double> raw(axis.taps);
    for (int out = 0; out < out_size; ++out) {
        const double centre = (out + 0.5) * scale;
        const int first = std::max(int(centre - support + 0.5), 0);
        const int count = std::min(int(centre + support + 0.5), in_size) - first;
        double total = 0.0;
        for (int k = 0; k < count; ++k) {
            raw[k] = lanczos3((first + k + 0.5 - centre) / stretch);
            total += raw[k];
        }
        float* slot = &axis.weights[std::size_t(out) * axis.taps];
        for (int k = 0; k < count; ++k)
            slot[k] = float(total != 0.0 ? raw[k] / total : 0.0);
        axis.first[out] = first;
        axis.count[out] = count;
    }
    return axis;
}

// Output row `out` of the vertical pass: the weighted sum of the source rows it covers.
void filter_column_row(const QImage& source, const AxisWeights& rows, int out, int row_length,
                       float* sum) {
    std::fill(sum, sum + row_length, 0.0f);
    const float* weight = &rows.weights[std::size_t(out) * rows.taps];
    for (int k = 0; k < rows.count[out]; ++k) {
        const uchar* line = source.constScanLine(rows.first[out] + k);
        const float w = weight[k];
        for (int i = 0; i < row_length; ++i)
            sum[i] += w * line[i];
    }
}

uchar to_byte(float value) {
    return uchar(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

// One output row of the horizontal pass, rounded into `line`. With four channels the image is
// premultiplied, so no colour channel may exceed alpha.
template <int Channels>
void filter_row(const float* row, const AxisWeights& columns, uchar* line, int out_width) {
    for (int out = 0; out < out_width; ++out) {
        const float* weight = &columns.weights[std::size_t(out) * columns.taps];
        const float* pixel = row + std::size_t(columns.first[out]) * Channels;
        float sum[Channels] = {};
        for (int k = 0; k < columns.count[out]; ++k, pixel += Channels) {
            for (int c = 0; c < Channels; ++c)
                sum[c] += weight[k] * pixel[c];
        }
        uchar* target = line + std::size_t(out) * Channels;
        for (int c = 0; c < Channels; ++c)
            target[c] = to_byte(sum[c]);
        if constexpr (Channels == 4) {
            for (int c = 0; c < 3; ++c)
                target[c] = std::min(target[c], target[3]);
        }
    }
}

template <int Channels>
QImage resize_channels(const QImage& source, QSize size) {
    const AxisWeights rows = axis_weights(source.height(), size.height());
    const AxisWeights columns = axis_weights(source.width(), size.width());
    const int row_length = source.width() * Channels;
    std::vector<float> row(row_length);
    QImage result(size, source.format());
    if (result.isNull()) return {};
    for (int out = 0; out < size.height(); ++out) {
        filter_column_row(source, rows, out, row_length, row.data());
        filter_row<Channels>(row.data(), columns, result.scanLine(out), size.width());
    }
    return result;
}

// The working form of a source: 8-bit grey stays grey, anything with alpha becomes
// premultiplied RGBA, everything else packed RGB. All three are plain bytes per channel.
QImage working_copy(const QImage& source) {
    if (source.format() == QImage::Format_Grayscale8) return source;
    if (source.hasAlphaChannel()) {
        return source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }
    return source.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

QImage lanczos_resize(const QImage& source, QSize size) {
    if (source.isNull() || size.isEmpty()) return {};
    const QImage working = working_copy(source);
    switch (working.format()) {
        case QImage::Format_Grayscale8:
            return resize_channels<1>(working, size);
        case QImage::Format_RGB888:
            return resize_channels<3>(working, size);
        case QImage::Format_RGBA8888_Premultiplied:
            return resize_channels<4>(working, size);
        default:
            return {};  // the conversion failed (out of memory)
    }
}

}  // namespace vok::stage
