#pragma once

#include "ui/Screen.h"

class QLabel;
class QProgressBar;
class QTimer;

/// "Importar Dados Externos": one second after it opens, runs the ten ERP import
/// steps with a progress bar and the duration of each, then closes itself.
class frmConExterno : public tarvio::ui::Screen {
    Q_OBJECT
public:
    explicit frmConExterno(QWidget* parent = nullptr);

public slots:
    /// The whole import sequence; the timer runs it once.
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Once the sequence has begun it cannot be cancelled: Esc does nothing.
    bool keyPressedFirst(QKeyEvent* event) override;

private:
    void Posicionar();

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblTotal = nullptr;
    QTimer* Timer1 = nullptr;
    bool m_carregado = false;
    bool m_executado = false;
};
