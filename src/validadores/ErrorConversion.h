#pragma once
// The error raised by the value conversions (numbers and dates read from text). Validators
// answer "not valid" on it; any other error passes through them to the caller.
#include "common/Error.h"

class ErrorConversion : public ErrorVelmoran {
public:
    using ErrorVelmoran::ErrorVelmoran;
};
