#pragma once
// The UI building kit in one include: placement (Frame.h), widgets (Widgets.h), rows and
// columns (Layouts.h) and modal panels (ModalPanel.h). Scene builders use it as
//
//     namespace ui = uikit;

#include "uikit/Frame.h"
#include "uikit/Layouts.h"
#include "uikit/ModalPanel.h"
#include "uikit/Widgets.h"
