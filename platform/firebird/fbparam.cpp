#include "fbparam.h"
#include "fbcharset.h"
#include "fbquery.h"

namespace fb {

void Param::AssignField(const Field &field)
{
    if (field.IsNull())
        Clear();
    else if (const auto *c = field.m_query.column(field.m_column);
             c->type == SQL_TIMESTAMP || c->type == SQL_TYPE_DATE)
        setAsDateTime(*field.AsDateTime());
    else
        setAsBytes(field.AsBytes(), field.characterSet());
}

QString Param::AsString() const
{
    return charset::decode(m_value, m_charset == Text ? charset::Utf8 : m_charset);
}

} // namespace fb
