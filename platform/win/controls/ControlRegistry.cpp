#include "platform/win/controls/ControlRegistry.h"

#include "platform/win/controls/ControlColorWheel.h"
#include "platform/win/controls/ControlCommon.h"

namespace pmwin {
namespace {

const ControlStart builtinControls[] = {
    registerStaticClass,
    registerButtonClass,
    registerEntryFieldClass,
    registerSpinButtonClass,
    registerListBoxClass,
    registerComboBoxClass,
    registerNotebookClass,
};

const LibraryStart libraries[] = {
    {"WPCONFIG", registerColorWheelClass, forgetColorWheelClass},  // the colour wheel's library
};

}  // namespace

void registerBuiltinControls()
{
    for (ControlStart start : builtinControls) start();
}

std::span<const LibraryStart> knownLibraries() { return libraries; }

}  // namespace pmwin
