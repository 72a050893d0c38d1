#pragma once
#include "platform/core/Core.h"
