#pragma once

#include "platform/firebird/fbquery.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TfrmReg_Alumnos;
}

// The register of the group's students: its grid and its commands, laid out but not yet
// at work. A window of the application's own (not kept in front of the main window), yet
// freed with the main window; frees itself when closed.
class TfrmReg_Alumnos : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmReg_Alumnos(QWidget *owner);
    ~TfrmReg_Alumnos() override;

    // The grid's query: named, never given a database nor opened.
    const fb::Query &dataSet() const { return SQLQuery1; }

private:
    std::unique_ptr<Ui::TfrmReg_Alumnos> ui;
    fb::Query SQLQuery1;
};

extern TfrmReg_Alumnos *frmReg_Alumnos;
