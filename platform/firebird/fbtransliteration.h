#pragma once

#include "platform/firebird/fbconnection.h"

#include <QHash>
#include <QPair>

namespace fb {

// The engine's reading of character sets this program does not read itself, for
// Connection::textOf, holds and recode: asked in a transaction of its own, and kept.
struct Connection::Transliteration {
    explicit Transliteration(Connection &database) : transaction(database) {}
    Transaction transaction;
    QHash<QPair<int, QByteArray>, QString> texts;
    QHash<QPair<int, QString>, bool> held;
    QHash<int, QByteArray> names; // of the character sets, as the engine calls them
};

} // namespace fb
