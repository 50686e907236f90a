#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <memory>

class QSettings;
class QWidget;

namespace tarvio::ui {

class Grid;

/// What a user changed on the screens (dragged column widths, the size of a restored
/// screen), kept per user in the user's configuration folder.
std::unique_ptr<QSettings> userSettings();

/// The screen a widget lies on: its nearest Screen, else its window.
QWidget* owningScreen(const QWidget* widget);

/// The key of a screen for the logged-in user: "<user>/<screen>", the screen named by
/// its object name or else its class.
QString screenKey(const QWidget* screen);
/// The key of a grid: its screen's key and the grid's object name (else its place
/// among the screen's grids).
QString gridKey(const Grid* grid);

/// A column width the user chose, with the title the column had: a screen that
/// shows other columns in the same place does not take it.
struct UserColumnWidth {
    int pixels = 0;
    QString title;
};
QHash<int, UserColumnWidth> loadColumnWidths(const QString& gridKey);
void saveColumnWidths(const QString& gridKey, const QHash<int, UserColumnWidth>& widths);
void forgetColumnWidths(const QString& gridKey);

/// The size of a restored screen, invalid when none was kept.
QSize loadScreenSize(const QString& screenKey);
void saveScreenSize(const QString& screenKey, const QSize& size);

/// The folder the user last exported to.
QString lastExportFolder();
void saveLastExportFolder(const QString& folder);

} // namespace tarvio::ui
