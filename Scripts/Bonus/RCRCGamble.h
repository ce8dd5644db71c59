#pragma once
// The Ruby Crown card gamble; it plays exactly as the Zombieland one.

#include "Bonus/RCZLGamble.h"

class RCRCGamble final : public RCZLGamble { };
