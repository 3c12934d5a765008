#include "groupidentifier.h"

QString groupIdentifier(const GroupPart &grado, const GroupPart &grupo, const GroupPart &turno)
{
    return grado.text + grupo.text + turno.text;
}

bool identifierAsHeld(const GroupPart &grado, const GroupPart &grupo, const GroupPart &turno)
{
    return (grado.kept || turno.kept) && !grado.changed && !grupo.changed && !turno.changed;
}

void assignGroupIdentifier(fb::Param &param, const fb::Field &column, const GroupPart &grado,
                           const GroupPart &grupo, const GroupPart &turno)
{
    if (identifierAsHeld(grado, grupo, turno))
        param.AssignField(column);
    else
        param.setAsTextFor(groupIdentifier(grado, grupo, turno), column);
}
