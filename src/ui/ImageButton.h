#pragma once

#include <QToolButton>

namespace tarvio::ui {

/// The large picture button of the screens: an icon, a tooltip and a click. Its
/// tooltip is also its accessible name (a screen reader names it by it); Enter and
/// Space press it when it has the focus, and the focus is drawn around it.
class ImageButton : public QToolButton {
    Q_OBJECT
public:
    /// iconName is one of the names of icons::get ("confirmar", "sair", "pesquisar", ...).
    ImageButton(const QString& objectName, const QString& iconName, const QString& toolTip,
                QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarvio::ui
