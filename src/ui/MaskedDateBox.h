#pragma once

#include <QDate>
#include <QLineEdit>

namespace tarvio::ui {

/// The date box of the screens: the "##/##/####" mask, read and written as
/// dd/mm/yyyy. The mask can be taken off (free text) and put back. A click or the
/// focus puts the cursor at the first position still empty, never past it, so
/// what is typed fills the mask from its start.
class MaskedDateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedDateBox(QWidget* parent = nullptr);
    MaskedDateBox(const QString& objectName, QWidget* parent);

    /// "dd/mm/yyyy" as typed; empty when nothing was typed.
    QString dateText() const;
    void setDateText(const QString& text);
    /// The typed date, or an invalid QDate when incomplete or not a date.
    QDate date() const;
    void setDate(const QDate& date);
    void clearDate() { setDateText({}); }
    /// Something typed that is no date: 31/02/2027, a date half typed, free text.
    bool holdsNonDate() const { return !dateText().isEmpty() && !date().isValid(); }

    void removeMask();
    void restoreMask();
    bool hasDateMask() const { return !inputMask().isEmpty(); }

    static QString mask() { return QStringLiteral("99/99/9999;_"); }

    /// The first position the mask still holds a blank at (the end when full).
    int firstEmptyPosition() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void keepCursorWithinTyped();
};

} // namespace tarvio::ui
