#pragma once

#include "platform/firebird/fbquery.h"

#include <QString>

// One of the three parts of the group's identifier, as the window registers it.
struct GroupPart {
    QString text;         // as the identifier spells it: "3", "B", "2"
    bool kept = false;    // a value from the record that no list item stands for, still shown
    bool changed = false; // by her, in this window
};

// ID_GRUPO: grade, group and shift joined in that order (3, B and 2 give "3B2").
QString groupIdentifier(const GroupPart &grado, const GroupPart &grupo, const GroupPart &turno);

// Whether the identifier goes back as the record holds it: made from a kept grade or shift
// that she left as it was, with nothing else of it changed, it is the record's own.
bool identifierAsHeld(const GroupPart &grado, const GroupPart &grupo, const GroupPart &turno);

// The identifier for 'column' (the record's ID_GRUPO) given to 'param': as the record holds
// it, or made anew in the column's own set (Param::setAsTextFor).
void assignGroupIdentifier(fb::Param &param, const fb::Field &column, const GroupPart &grado,
                           const GroupPart &grupo, const GroupPart &turno);
