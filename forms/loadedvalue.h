#pragma once

#include "platform/firebird/fbquery.h"

#include <QString>

// A column of the configuration record and the text its control showed when the window
// was loaded. A field the teacher did not change in this window goes back as the record
// holds it when she registers, which may be what another window registered since: its
// bytes in their character set, its date and time to the ten-thousandth, its null.
class LoadedValue
{
public:
    void load(const fb::Field &field, const QString &shown)
    {
        m_field = &field;
        m_shown = shown;
    }
    bool changed(const QString &shown) const { return shown != m_shown; }
    // 'shown' as text when the teacher changed it; otherwise the record's value.
    void assignTo(fb::Param &param, const QString &shown) const;
    // The same for a date: when changed, the value its edit read from 'shown', if any.
    void assignTo(fb::Param &param, const QString &shown,
                  const std::optional<loc::DateTimeValue> &read) const;
    // What assignTo stores, as the window would show it.
    QString text(const QString &shown) const;

private:
    const fb::Field *m_field = nullptr;
    QString m_shown;
};
