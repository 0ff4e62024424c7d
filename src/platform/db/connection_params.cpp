/*
 * Keeps the settings in a plain list searched from the front, with indexOf() as the one place that
 * compares names, so reading, writing and removal agree on what counts as the same name.
 */
#include "platform/db/connection_params.h"

namespace r14::db {

qsizetype ConnectionParams::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ConnectionParams::value(const QString& name) const
{
    const qsizetype i = indexOf(name);
    // An absent name and an empty value look alike here; contains() tells them apart.
    return i < 0 ? QString() : m_items[i].value;
}

void ConnectionParams::setValue(const QString& name, const QString& value)
{
    const qsizetype i = indexOf(name);
    // An existing entry keeps its place: setting "user_name" updates "User_Name".
    if (i < 0)
        m_items.append({name, value});
    else
        m_items[i].value = value;
}

void ConnectionParams::remove(const QString& name)
{
    const qsizetype i = indexOf(name);
    if (i >= 0)
        m_items.removeAt(i);
}

bool ConnectionParams::contains(const QString& name) const
{
    return indexOf(name) >= 0;
}

QStringList ConnectionParams::names() const
{
    QStringList result;
    result.reserve(m_items.size());
    for (const Item& item : m_items)
        result.append(item.name);
    return result;
}

} // namespace r14::db
