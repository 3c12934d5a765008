#pragma once

#include "platform/firebird/fbengine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Builds database files with the configuration table: the sample beside the program and
// the fixtures of the tests.
namespace sampledb {

// The engine new files are made with, and so their on-disk structure: Firebird 3's
// until another is named.
void useEngine(fb::Engine engine);

// CREATE TABLE CFG_SISTEMA with the columns and types the program relies on.
QString configTableDdl();

// A new database with the configuration table and one plausible row.
void createSample(const QString &path, const QByteArray &password = {});

// That row's ten registered columns as the engine gives them back as text: CICLO,
// F_EST_INICIAL, CCT, NOM_ESCUELA, NOM_DIRECTOR, NOM_PROFESOR, CVE_GRADO, CVE_GRUPO,
// CVE_TURNO, ID_GRUPO.
QStringList sampleRegistered();

// A new database on which 'statements' run in order, each in a transaction of its own,
// committed before the next: a table's DDL must be before it takes rows.
void createWith(const QString &path, const QStringList &statements,
                const QByteArray &password = {});

} // namespace sampledb
