#pragma once

#include <QPlainTextEdit>
#include <QString>

class QLineEdit;

namespace tarvio::ui {

/// A multi-line text box with a length limit: what would pass the limit is refused
/// (typed keys ignored, pasted text cut to what still fits), never cut later.
class LimitedTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    LimitedTextBox(const QString& objectName, int maxLength, QWidget* parent);
    int maxLength() const { return m_max; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void check();

    int m_max;
    QString m_last;
};

/// A line box's length limit (its maxLength), kept at whole characters: what the limit
/// would cut inside an emoji is left out whole, typed, pasted or set by code. A validator
/// the box already has still has its say.
void limitLength(QLineEdit* box, int maxLength);

} // namespace tarvio::ui
