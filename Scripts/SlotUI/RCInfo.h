#pragma once
// The paytable panels of the machines: modal panels with a close button.

#include "SlotUI/RCModalPanel.h"

class RCInfo final : public RCModalPanel {
};

class RCLFInfo final : public RCModalPanel {
};
