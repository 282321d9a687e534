#pragma once

#include <QImage>
#include <QString>

// The customer's "Logo.jpg" in the program folder. The file comes from outside: it is read only
// up to a bound and decoded no larger than the tool button needs; a missing, too large or
// unreadable file gives a null image and the start goes on without a logo.
namespace CustomerLogo {

inline constexpr qint64 kMaxBytes = 2 * 1024 * 1024;

QImage load(const QString &folder, qint64 maxBytes = kMaxBytes);

} // namespace CustomerLogo
