#pragma once

#include <QGroupBox>

class QVBoxLayout;

namespace tarvio::ui {

class ImageButton;

/// The frame "Operações:" on the right of a screen, holding its image buttons
/// one under the other.
class OperationsFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit OperationsFrame(QWidget* parent = nullptr);

    ImageButton* addButton(const QString& objectName, const QString& iconName, const QString& toolTip);
    void addButton(ImageButton* button);

private:
    QVBoxLayout* m_layout;
};

} // namespace tarvio::ui
