#pragma once
// Connection settings as name/value pairs. Names compare without regard to case and keep the
// spelling and order of their first insertion; copies are independent (a second connection
// takes a copy of the first one's settings).

#include <QList>
#include <QString>
#include <QStringList>

namespace r14::db {

class ConnectionParams
{
public:
    // Empty when the name is absent.
    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& value);
    void remove(const QString& name);
    bool contains(const QString& name) const;
    QStringList names() const;
    void clear() { m_items.clear(); }
    bool isEmpty() const { return m_items.isEmpty(); }

    bool operator==(const ConnectionParams& other) const = default;

private:
    qsizetype indexOf(const QString& name) const;

    struct Item
    {
        QString name;
        QString value;
        bool operator==(const Item&) const = default;
    };
    QList<Item> m_items;
};

} // namespace r14::db
