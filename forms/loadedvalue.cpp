/*
 * Chooses, for each parameter, between the text now shown and the record's field, which is read at
 * the time of the call.
 */
#include "loadedvalue.h"

void LoadedValue::assignTo(fb::Param &param, const QString &shown) const
{
    if (changed(shown) || !m_field)
        param.setAsString(shown);
    else
        param.AssignField(*m_field);
}

void LoadedValue::assignTo(fb::Param &param, const QString &shown,
                           const std::optional<loc::DateTimeValue> &read) const
{
    // Stored as text first, so a changed date that gave no value still goes out as typed.
    assignTo(param, shown);
    if (changed(shown) && read)
        param.setAsDateTime(*read);
}

QString LoadedValue::text(const QString &shown) const
{
    return changed(shown) || !m_field ? shown : m_field->AsString();
}
