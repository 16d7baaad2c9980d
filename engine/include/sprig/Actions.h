// Every concrete action: instant effects, interval actions (move, scale, rotate, jump, fade, tint,
// frame animation), composition (sequence, spawn, repeat, speed) and easing. Each part has a
// header of its own; this one brings them all in.
#pragma once
#include "sprig/CompositeActions.h"
#include "sprig/Easing.h"
#include "sprig/InstantActions.h"
#include "sprig/IntervalActions.h"
