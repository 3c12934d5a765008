#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Builds database files with the configuration table: the sample beside the program and
// the fixtures of the tests.
namespace sampledb {

// CREATE TABLE CFG_SISTEMA with the columns and types the program relies on.
QString configTableDdl();

// A new database with the configuration table and one plausible row.
void createSample(const QString &path, const QByteArray &password = {});

// A new database on which 'statements' run in order, in one committed transaction.
void createWith(const QString &path, const QStringList &statements,
                const QByteArray &password = {});

} // namespace sampledb
