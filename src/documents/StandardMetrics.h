#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace tarvio::documents {

/// One encoded glyph of a standard font: its character code, advance width in
/// thousandths of the font size, and glyph name.
struct MetricGlyph {
    int code;
    int wx;
    const char* name;
};

/// The metrics of one of the 14 standard fonts as the build re-coded them.
struct StandardFontMetrics {
    const char* name;
    const char* encoding;
    const MetricGlyph* glyphs;
    int count;
};

inline constexpr int kStandardFontCount = 14;
/// Generated at build time from the same AFM files the build writes beside the program.
extern const StandardFontMetrics kStandardFontMetrics[kStandardFontCount];

/// The metrics compiled into the library: what the writer falls back on when its
/// folder holds no AFM files, and what a new installation gets written.
namespace standard_metrics {
/// The 14 names in the order a listing of their AFM folder gives them.
QStringList fontNames();
/// Null when the name is not one of the 14 (exact spelling).
const StandardFontMetrics* find(const QString& fontName);
/// Widths by character code 0-255 (0 where the font has no glyph); empty for an unknown font.
QVector<int> widths(const QString& fontName);
/// Writes the 14 AFM files into the folder; existing files are kept unless overwrite.
/// False when a file could not be written.
bool writeAfmFiles(const QString& folder, bool overwrite = false);
} // namespace standard_metrics

} // namespace tarvio::documents
