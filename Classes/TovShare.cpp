// Every sharing hook is inline in the header; this unit keeps the one-unit-per-class layout.
#include "TovShare.h"
