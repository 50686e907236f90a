#pragma once

#include <QWidget>

class QTimer;

/// The splash screen of the start-up; its one-shot timer leads to the login.
class frmInicial : public QWidget {
    Q_OBJECT
public:
    explicit frmInicial(QWidget* parent = nullptr);

    QTimer* Timer1 = nullptr;

public slots:
    /// Closes the splash and shows the login.
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent* event) override;
};
