#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class TfrmPrincipal;
}

// The main window: which school the data belongs to, and the processes. Closing it ends
// the program; it owns every registration window it opens.
class TfrmPrincipal : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmPrincipal(QWidget *parent = nullptr);
    ~TfrmPrincipal() override;

    // The school label sizes itself to the name on one line.
    void setEscuela(const QString &name);
    QString escuela() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void btnLanzarTORVIDENClick();
    void btnReg_AlumnosClick();

private:
    void FormShow();

    std::unique_ptr<Ui::TfrmPrincipal> ui;
    bool m_shownOnce = false;
    QList<QPointer<QWidget>> m_studentWindows;
};

extern TfrmPrincipal *frmPrincipal;
