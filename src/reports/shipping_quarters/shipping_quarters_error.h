#pragma once
// A report run that cannot go on because of its filter values (an empty date while its filter
// is on, a family without a usable quarter group). The message is meant for the user as is.

#include <QString>

#include <stdexcept>

namespace r14::reports {

class ShippingQuartersError : public std::runtime_error
{
public:
    explicit ShippingQuartersError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace r14::reports
