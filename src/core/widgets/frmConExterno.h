#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

/// "Importar Dados Externos": one second after it opens, runs the ten ERP import
/// steps with a progress bar and the duration of each, then closes itself.
class frmConExterno : public QWidget {
    Q_OBJECT
public:
    explicit frmConExterno(QWidget* parent = nullptr);

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblTotal = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    /// The whole import sequence; the timer runs it once.
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Posicionar();
    bool m_carregado = false;
    bool m_executado = false;
};
