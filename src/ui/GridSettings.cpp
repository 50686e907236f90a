/*
 * Keeps each user's column widths, screen sizes and last export folder in one INI file. Paths nest
 * from user to screen to grid, as in "usuario_ana/Clientes/grade0/larguras/3/pixels". Callers
 * build a key with screenKey or gridKey and hand that same key to the load, save and forget
 * functions. Each of these opens its own QSettings, so no settings are cached here between calls.
 */
#include "ui/GridSettings.h"

#include "core/Module1.h"
#include "ui/Grid.h"
#include "ui/Screen.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace tarvio::ui {

namespace {

// A blank login still gets a group of its own, "usuario__", so a key never starts without a user
// part.
QString userGroup() {
    const QString login = Module1::gstrCodigoUsuario.trimmed();
    return QStringLiteral("usuario_") + (login.isEmpty() ? QStringLiteral("_") : login);
}

QString widthsGroup(const QString& gridKey) {
    return gridKey + QStringLiteral("/larguras");
}

} // namespace

// The caller owns the object. Pending changes are written at the latest when it is destroyed,
// which for the one-line savers below is the end of their statement.
std::unique_ptr<QSettings> userSettings() {
    // The file QSettings would pick for the organisation, named here so that the
    // folder is read again on every use (Qt keeps its own choice for the process).
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(folder + QStringLiteral("/Tarvio/Tarvio.conf"), QSettings::IniFormat);
}

QWidget* owningScreen(const QWidget* widget) {
    // The search starts at the parent, so a Screen passed in is not its own owner; with nested
    // Screens the innermost one wins.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (qobject_cast<Screen*>(w))
            return w;
    return widget ? widget->window() : nullptr;
}

QString screenKey(const QWidget* screen) {
    QString name = screen ? screen->objectName() : QString();
    if (name.isEmpty() && screen)
        name = QString::fromLatin1(screen->metaObject()->className());
    // A class name in a namespace holds colons: "tarvio::ui::X" becomes "tarvio__ui__X".
    return userGroup() + QLatin1Char('/') + name.replace(QLatin1Char(':'), QLatin1Char('_'));
}

QString gridKey(const Grid* grid) {
    QWidget* screen = owningScreen(grid);
    QString name = grid->objectName();
    if (name.isEmpty()) {
        const QList<Grid*> grids = screen ? screen->findChildren<Grid*>() : QList<Grid*>();
        // The index counts named grids too, so a second grid without a name is "grade1" even if
        // the first has one. Adding or reordering grids on the screen changes this key, and widths
        // saved under the old one are no longer found.
        name = QStringLiteral("grade%1").arg(grids.indexOf(const_cast<Grid*>(grid)));
    }
    return screenKey(screen) + QLatin1Char('/') + name;
}

QHash<int, UserColumnWidth> loadColumnWidths(const QString& gridKey) {
    QHash<int, UserColumnWidth> out;
    auto s = userSettings();
    s->beginGroup(widthsGroup(gridKey));
    for (const QString& col : s->childGroups()) {
        bool ok = false;
        const int c = col.toInt(&ok);
        const int pixels = s->value(col + QStringLiteral("/pixels")).toInt();
        // A group that is not a column number, or whose pixels are missing or not above zero, is
        // skipped, so callers only get usable widths.
        if (ok && c >= 0 && pixels > 0)
            out.insert(c, {pixels, s->value(col + QStringLiteral("/titulo")).toString()});
    }
    return out;
}

void saveColumnWidths(const QString& gridKey, const QHash<int, UserColumnWidth>& widths) {
    auto s = userSettings();
    // Clearing first drops columns that are no longer in widths; an empty hash leaves nothing
    // stored. It must come before beginGroup, after which the same key would be read relative to
    // that group.
    s->remove(widthsGroup(gridKey));
    s->beginGroup(widthsGroup(gridKey));
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        s->setValue(QString::number(it.key()) + QStringLiteral("/pixels"), it->pixels);
        s->setValue(QString::number(it.key()) + QStringLiteral("/titulo"), it->title);
    }
}

void forgetColumnWidths(const QString& gridKey) {
    userSettings()->remove(widthsGroup(gridKey));
}

QSize loadScreenSize(const QString& screenKey) {
    const QSize size = userSettings()->value(screenKey + QStringLiteral("/tamanho")).toSize();
    // Qt counts 0x300 as valid, hence the second test: a size without area is reported as none
    // kept.
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

void saveScreenSize(const QString& screenKey, const QSize& size) {
    userSettings()->setValue(screenKey + QStringLiteral("/tamanho"), size);
}

QString lastExportFolder() {
    const QString folder =
        userSettings()->value(userGroup() + QStringLiteral("/exportacao/pasta")).toString();
    // The remembered folder may have been deleted or be on a drive now absent, so it is used only
    // while it exists.
    if (!folder.isEmpty() && QDir(folder).exists())
        return folder;
    // The documents folder is named even where no one made it.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void saveLastExportFolder(const QString& folder) {
    userSettings()->setValue(userGroup() + QStringLiteral("/exportacao/pasta"), folder);
}

} // namespace tarvio::ui
