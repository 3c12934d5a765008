#include "loadedvalue.h"

void LoadedValue::load(const fb::Field &field, const QString &shown)
{
    m_value.AssignField(field);
    m_shown = shown;
}

void LoadedValue::assignTo(fb::Param &param, const QString &shown) const
{
    if (changed(shown))
        param.setAsString(shown);
    else if (m_value.IsNull())
        param.Clear();
    else if (m_value.dateTime())
        param.setAsDateTime(*m_value.dateTime());
    else
        param.setAsBytes(m_value.bytes());
}
