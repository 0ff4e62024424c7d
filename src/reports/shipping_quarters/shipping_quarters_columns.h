#pragma once
// The columns of the report rows (32, in query order) and of the legend (11), with the type
// each field is delivered as. The report layout binds to these names; the datasets declare
// these types so that a column reads the same whatever the driver delivers (the embedded
// database hands dates over as text and numbers as integers or reals as they were stored).

#include "platform/db/field_type.h"

#include <QLatin1StringView>
#include <span>

namespace r14::shipping {

struct ShippingQuartersColumn
{
    QLatin1StringView name;
    db::FieldType type;
};

std::span<const ShippingQuartersColumn> reportColumns();
// The order of the report rows, key by key: each ascending, empty values last.
std::span<const QLatin1StringView> reportOrder();
std::span<const ShippingQuartersColumn> legendColumns();

} // namespace r14::shipping
