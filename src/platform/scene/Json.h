#pragma once

// The whole JSON library, for the files that read or write JSON; headers include JsonFwd.h.
#include <nlohmann/json.hpp>
