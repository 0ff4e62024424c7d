#pragma once
// A report run that cannot go on because of its filter values (an empty date while its filter
// is on, a family without a usable quarter group). The message is meant for the user as is.

#include "session/library_error.h"

namespace r14::shipping {

class ShippingQuartersError : public r14::session::LibraryError
{
public:
    using LibraryError::LibraryError;
};

} // namespace r14::shipping
