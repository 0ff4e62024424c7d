#include "platform/os/font_folder.h"

namespace r14::os {

QString systemFontFolder()
{
    // Qt's offscreen platform asks fontconfig, which knows every font folder and the
    // substitutes of missing families (Liberation Sans for Arial).
    return {};
}

} // namespace r14::os
