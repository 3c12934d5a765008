#pragma once

#include "forms/loadedvalue.h"
#include "platform/firebird/fbquery.h"

#include <QComboBox>
#include <QHash>

#include <QWidget>

#include <memory>

namespace Ui {
class TfrmReg_Generales;
}

// Where the teacher records the general data of the school and the group. Loaded from the
// configuration record when made; "REGISTRAR los datos" checks cycle and CCT and writes
// the ten columns back in the shared transaction. Owned by the main window, kept in front
// of it, and freed when closed.
class TfrmReg_Generales : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmReg_Generales(QWidget *owner);
    ~TfrmReg_Generales() override;

    // What the check finds missing: one line per item; empty when the check passes.
    QString missingItems() const;

signals:
    // A registration was committed with this school name.
    void escuelaRegistrada(const QString &escuela);

private slots:
    void btnRegistarClick();
    void btnLanzarSpeedtestClick();

private:
    void loadFromRecord();
    // What the check finds missing, each with the control where it is typed.
    QList<std::pair<QString, QWidget *>> checkItems() const;
    // Whether the box still shows the grade or shift kept from the record.
    bool showsKept(const char *name, const QComboBox *box) const;
    // Fields she left as they were go back as the record holds them now.
    void assignParameters();

    std::unique_ptr<Ui::TfrmReg_Generales> ui;
    fb::Query sqlActualizar;
    QHash<QByteArray, LoadedValue> m_loaded; // by parameter name
    QString m_escuela;                       // the school name the registration writes
    // A grade or shift no list item stands for, as its box shows it; empty when there is
    // none. It goes back as the record holds it while the box still shows it.
    QHash<QByteArray, QString> m_kept;
};

extern TfrmReg_Generales *frmReg_Generales;
