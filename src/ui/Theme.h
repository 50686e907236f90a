#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QApplication;
class QWidget;

namespace tarvio::ui {

/// The look of the program: dark background, white labels, orange frame captions.
namespace theme {
inline const QColor kBackground{34, 34, 34};
inline const QColor kText{255, 255, 255};
inline const QColor kFrameCaption{227, 108, 10};
inline const QColor kGridHeader{227, 108, 10};
inline const QColor kGridText{0, 0, 255};
inline const QColor kGridOdd{255, 255, 255};
inline const QColor kGridEven{243, 243, 243};

/// Installs the palette and style on the application.
void apply(QApplication& app);
} // namespace theme

/// The pictures of buttons, toolbar and logo: the project's own SVGs or Qt's standard
/// icons. Unknown names give Qt's generic icon, never an empty one.
namespace icons {
QIcon get(const QString& name);
}

} // namespace tarvio::ui
