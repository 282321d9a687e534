#pragma once

#include <QDate>

namespace PortalGeneration {
// Whether language block `block` uses the new portal on `today`: some blocks always do, others
// from their go-live day on.
bool isZep(int block, const QDate &today);
} // namespace PortalGeneration
