#pragma once

// The JSON value type by name only, for headers that pass it by reference; the files that read
// or write JSON include Json.h.
#include <nlohmann/json_fwd.hpp>
