#pragma once

#include <QComboBox>

namespace tarvio::ui {

/// The choice list of the screens: each item carries a 32-bit code in Qt::UserRole.
class ChoiceList : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceList(QWidget* parent = nullptr);
    ChoiceList(const QString& objectName, QWidget* parent);

    void addItemWithCode(const QString& text, qint32 code);
    /// The code of item i; 0 for an index out of range.
    qint32 codeAt(int index) const;
    /// The code of the selected item; 0 when none is selected.
    qint32 currentCode() const { return codeAt(currentIndex()); }
    /// Selects the last item with the code; false (and nothing selected) when absent.
    bool selectCode(qint32 code);

    /// The placeholder every required list starts with.
    static QString placeholder() { return QStringLiteral("SELECIONE"); }
};

} // namespace tarvio::ui
