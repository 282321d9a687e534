#pragma once

#include <QString>

// The CAD part manager's comparison of two part numbers; the CAD controller implements it.
class PartComparison {
public:
    virtual ~PartComparison() = default;
    // Whether the part manager is there to compare.
    virtual bool compareOffered() const = 0;
    virtual void RunCADCompare(const QString &partNo1, const QString &partNo2) = 0;
};
