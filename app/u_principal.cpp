#include "u_principal.h"
#include "ui_u_principal.h"

#include "data/u_datos.h"
#include "forms/u_reg_alumnos.h"
#include "forms/u_reg_datos_generales.h"
#include "platform/messages/messagebox.h"
#include "platform/widgets/accessibility.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

TfrmPrincipal *frmPrincipal = nullptr;

TfrmPrincipal::TfrmPrincipal(QWidget *parent) : QWidget(parent), ui(new Ui::TfrmPrincipal)
{
    ui->setupUi(this);
    markDecorative(ui->Image2);
    markDecorative(ui->Image3);
    setCharacterHeight(ui->lblEscuela, 16, true);
    ui->Label1->adjustSize();
    applyGlyphs(this);
    fitButtonCaptions(this);
    // Centred on the screen when not maximised.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(ui->btnLanzarTORVIDEN, &QPushButton::clicked, this,
            messages::guarded([this] { btnLanzarTORVIDENClick(); }));
    connect(ui->btnReg_Alumnos, &QPushButton::clicked, this,
            messages::guarded([this] { btnReg_AlumnosClick(); }));
}

TfrmPrincipal::~TfrmPrincipal()
{
    // Not children, so that they are not kept in front of this window; freed with it all the same.
    for (const QPointer<QWidget> &w : std::as_const(m_studentWindows))
        delete w.data();
}

void TfrmPrincipal::setEscuela(const QString &name)
{
    ui->lblEscuela->setText(name);
    ui->lblEscuela->adjustSize();
    // The panel cuts a long name; the whole of it is still there to hover or to hear.
    ui->lblEscuela->setToolTip(name);
    ui->lblEscuela->setAccessibleDescription(name);
    // Heard with the window as it opens: the school the data belongs to.
    setAccessibleDescription(QStringLiteral("Escuela: ") + name);
}

QString TfrmPrincipal::escuela() const
{
    return ui->lblEscuela->text();
}

void TfrmPrincipal::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
    QWidget::showEvent(event);
}

void TfrmPrincipal::FormShow()
{
    setEscuela(d_datos ? d_datos->sqlSistemaNOM_ESCUELA.AsString() : QString());
}

void TfrmPrincipal::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Windows it opened may be open too; the program ends all the same.
    if (event->isAccepted())
        QCoreApplication::quit();
}

void TfrmPrincipal::btnLanzarTORVIDENClick()
{
    // Never a window over a record that could not be read: it would register blanks.
    if (!d_datos->openRecord()) {
        Td_datos::reportNoAccess();
        d_datos->endIfConnectionLost();
        return;
    }
    // A new window on every click; each frees itself when closed.
    frmReg_Generales = new TfrmReg_Generales(this);
    connect(frmReg_Generales, &TfrmReg_Generales::escuelaRegistrada, this,
            &TfrmPrincipal::setEscuela);
    frmReg_Generales->showMaximized();
}

void TfrmPrincipal::btnReg_AlumnosClick()
{
    frmReg_Alumnos = new TfrmReg_Alumnos(this);
    m_studentWindows.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    m_studentWindows.append(frmReg_Alumnos);
    frmReg_Alumnos->showMaximized();
}
