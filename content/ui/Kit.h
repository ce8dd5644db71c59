#pragma once
// The UI building kit in one include: placement (Frame.h), widgets (Widgets.h), rows and
// columns (Layouts.h) and modal panels (ModalPanel.h). Scene builders use it as
//
//     namespace ui = content::ui;

#include "content/ui/Frame.h"
#include "content/ui/Layouts.h"
#include "content/ui/ModalPanel.h"
#include "content/ui/Widgets.h"
