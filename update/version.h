// Versions as comparable sequences of whole numbers. A version's text is split at every full
// stop; a piece that reads as a decimal whole number (blanks around it and a sign allowed) is
// that number, any other piece is 0. Sequences compare piece by piece, and of two sequences
// where one begins the other, the longer is the greater: 1.10 > 1.9, 1.1.0 > 1.1,
// "1.1beta" = 1.0, 2 > 1.9.9. Pieces keep every digit, so no version is too long to compare.
#pragma once

#include <QString>
#include <compare>
#include <vector>

namespace vok::update {

// One piece: its sign and its digits without leading zeros (none for 0).
struct VersionPiece {
    bool negative = false;
    QString digits;

    friend bool operator==(const VersionPiece&, const VersionPiece&) = default;
    friend std::strong_ordering operator<=>(const VersionPiece& a, const VersionPiece& b);
};

using VersionTuple = std::vector<VersionPiece>;

// The comparable form of a version's text.
VersionTuple _version_tuple(const QString& version);

// Whether `offered` is a later version than `running`.
bool is_newer(const QString& offered, const QString& running);

// The running workbench's version text.
QString running_version();

}  // namespace vok::update
