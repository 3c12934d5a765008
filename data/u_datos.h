#pragma once

#include "platform/firebird/fbquery.h"
#include "platform/locale/formatsettings.h"

#include <QString>

#include <functional>
#include <future>

// The program's only route to the database: the connection, the one transaction every
// query runs in, and the configuration record (the row of CFG_SISTEMA). One instance,
// d_datos, made at start-up and kept until the end; windows bind their queries to
// cnnGeneral and transGeneral.
class Td_datos
{
public:
    // programFolder holds Config.Ini and the database; by default the executable's folder.
    explicit Td_datos(const QString &programFolder = {},
                      const loc::FormatSettings &formats = loc::FormatSettings::fromSystem());
    Td_datos(const Td_datos &) = delete;
    Td_datos &operator=(const Td_datos &) = delete;
    ~Td_datos();

    // 1 when connected with the configuration record read; otherwise the error box has been
    // shown and the result is 0. Waits for the attempt startConnecting() began, if any.
    int Conectar();
    // Begins connecting and reading the record on a thread of its own, so that the engine's
    // slow start overlaps with building the windows. Nothing may use the connection until
    // Conectar() has returned, and nothing may fork meanwhile: a copy of the process made
    // while the engine opens the database would hold the file's lock against it.
    void startConnecting();
    // Loads the engine's client library for the program in programFolder, which sets the
    // environment the engine reads: best done before the process has other threads. False
    // when no library loads; Conectar() then says so.
    static bool prepareEngine(const QString &programFolder);
    // Shuts down every engine loaded, as the process ends: the engine removes its files from
    // the lock folder only then. Nothing may use a database afterwards.
    static void shutdownEngine();

    // The configuration record read again, in a new transaction when none is active.
    // False, with the record closed, when it cannot be read.
    bool reopenRecord();
    // Opens the record when it is closed. False, with the record closed, when it cannot
    // be read.
    bool openRecord();
    // What the teacher is told whenever the record cannot be read.
    static void reportNoAccess();

    // What came of writing the record's row.
    enum class Written { Stored, NotStored, Unknown };
    // The row of CFG_SISTEMA written by 'update', whose parameters are named after the
    // columns they set: 'assign' gives them their values once the record is open, so that a
    // field left as it was goes back as the record holds it now. The update must change the
    // one row, and is committed; the record is then closed. NotStored: the failure noted,
    // rolled back and the record read again (closed when it cannot be). A commit that
    // reports a failure may still have stored the row: then the row, read back in a
    // transaction of its own and compared with what was sent, says which; Unknown, with
    // the record closed, when it cannot be read.
    Written writeRecord(fb::Query &update, const std::function<void()> &assign);

    // Handlers hand their failures here. Each is written as one line to standard error
    // and to the failure log beside the database, with the engine's own words and the
    // database file, for whoever helps the teacher: the boxes never say the cause. One that took the connection with it (the engine shut
    // down, the attachment lost) ends the program once its box has been shown, so that
    // nothing is ever done on a dead connection.
    void noteFailure(const std::exception &e);
    void endIfConnectionLost();

    static const char *const DatabaseFileName;
    static const char *const SettingsFileName;

private:
    void connectAndRead();
    // After a failed write: noted, rolled back, the update closed; each step on its own.
    void undo(fb::Query &update, const std::exception &failure);
    Written storedAsSent(fb::Query &update);

    QString m_programFolder; // with its trailing separator; empty when it cannot be named
    bool m_connectionLost = false;
    std::future<void> m_connecting;

public:
    fb::Connection cnnGeneral;
    fb::Transaction transGeneral;
    fb::Query sqlSistema;

    fb::Field sqlSistemaENTIDAD;
    fb::Field sqlSistemaORGANISMO;
    fb::Field sqlSistemaLUGAR_DE_EXPEDICION;
    fb::Field sqlSistemaCICLO;
    fb::Field sqlSistemaF_EST_INICIAL;
    fb::Field sqlSistemaCCT;
    fb::Field sqlSistemaNOM_ESCUELA;
    fb::Field sqlSistemaNOM_DIRECTOR;
    fb::Field sqlSistemaNOM_PROFESOR;
    fb::Field sqlSistemaCVE_GRADO;
    fb::Field sqlSistemaCVE_GRUPO;
    fb::Field sqlSistemaCVE_TURNO;
    fb::Field sqlSistemaID_GRUPO;
};

extern Td_datos *d_datos;
