/*
 * Decides for each language block whether the new portal applies on a given day. A fixed set of
 * blocks returns true at once. A second set compares today against that block's go-live day. Any
 * other block returns false.
 */
#include "PortalGeneration.h"

namespace PortalGeneration {

bool isZep(int block, const QDate &today)
{
    switch (block) {
    case 2:
    case 9:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 24:
    case 28:
    case 29:
    case 30:
    case 32:
    case 37:
    case 43:
    case 44:
    case 49:
    case 61:
    case 62:
    case 63:
        return true;
    default:
        break;
    }
    // Blocks that share a case share one go-live day. The comparison is inclusive, so the go-live
    // day itself already counts.
    QDate goLive;
    switch (block) {
    case 48:
        goLive = QDate(2021, 8, 2);
        break;
    case 23:
        goLive = QDate(2021, 9, 22);
        break;
    case 10:
    case 11:
        goLive = QDate(2021, 10, 15);
        break;
    case 4:
    case 5:
    case 6:
    case 31:
        goLive = QDate(2021, 10, 27);
        break;
    case 3:
    case 53:
        goLive = QDate(2021, 11, 26);
        break;
    case 38:
    case 39:
        goLive = QDate(2021, 12, 6);
        break;
    default:
        return false;
    }
    return today >= goLive;
}

} // namespace PortalGeneration
