// The display's capabilities as GetDeviceCaps reports them, for GDI's own use (the
// mapping modes take their scale from the display's size in millimetres).
#pragma once

namespace gdi {

int DisplayCapability(int index);

}  // namespace gdi
