#pragma once

#include <QString>

// The configurable valve whose reliability data sheet is that of a reference type.
inline constexpr char16_t kConfigurableValve[] = u"517384";

// The reference type code of a configured type code of the valve series QLVX: options that do
// not change the reliability are mapped onto the type the sheet was made for.
QString RelDataSheetReferenceType(const QString &configuredType);
