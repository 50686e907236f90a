#pragma once

#include <QToolButton>

namespace tarvio::ui {

/// The large picture button of the screens: an icon, a tooltip and a click.
class ImageButton : public QToolButton {
    Q_OBJECT
public:
    /// iconName is one of the names of Icons::get ("confirmar", "sair", "pesquisar", ...).
    ImageButton(const QString& objectName, const QString& iconName, const QString& toolTip,
                QWidget* parent = nullptr);
};

} // namespace tarvio::ui
