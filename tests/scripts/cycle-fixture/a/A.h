#pragma once
#include "b/B.h"
#include "platform/scene/Scene.h"
