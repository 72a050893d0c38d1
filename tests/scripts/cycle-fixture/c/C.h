#pragma once
#include "a/A.h"
#include "generated/NotHere.h"
