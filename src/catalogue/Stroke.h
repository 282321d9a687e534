#pragma once

#include "catalogue/StrokeRange.h"

#include <QString>
#include <QStringView>

class Catalogue;

// The stroke (a length the customer enters separately) of products whose type code has a gap.
namespace Stroke {

// The stroke written in a type code such as SERIES-32-100-OPT (100) or SERIES-S-10-20-OPT (20);
// empty when the field is not a whole number.
QString GetXLengthFromType(const QString &typeCode);

// The type code with the stroke put into the template's gap; the template unchanged when the
// stroke is not a number with "." as separator. The stroke is inserted as typed.
QString InsertStrokeLength(const QString &templ, const QString &stroke);

using RangeCheck = StrokeRange;
RangeCheck CheckForXLengthMinMax(const Catalogue &catalogue, QStringView partNo,
                                 QStringView stroke);

} // namespace Stroke
