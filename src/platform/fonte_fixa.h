#pragma once

#include <QFont>

namespace kv {

// The font of lists and boxes that line their columns up with blanks: one whose characters all
// advance by the same width on this machine. Liberation Mono (Courier New's letter widths, which
// the windows were laid out for), then DejaVu Sans Mono, both brought by the install step; the
// desktop's fixed font when neither is there. Fontconfig's "monospace" and the desktop's fixed
// font are not trusted by name or flag: some machines answer them with a face Qt calls
// proportional, others with one that is. `pontos` > 0 sets the size.
QFont fonteFixa(qreal pontos = 0);

} // namespace kv
