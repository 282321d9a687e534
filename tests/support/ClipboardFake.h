#pragma once

#include "foundation/ClipboardAccess.h"

#include <QMimeData>

#include <memory>

// Keeps what the program last put on the clipboard; can refuse like a clipboard held by another
// program.
class ClipboardFake : public ClipboardAccess {
public:
    bool setMimeData(std::unique_ptr<QMimeData> data) override
    {
        ++writes;
        if (refuse)
            return false;
        last = std::move(data);
        return true;
    }
    QString text() const { return last ? last->text() : QString(); }
    QByteArray html() const
    {
        return last ? last->data(QStringLiteral("text/html")) : QByteArray();
    }

    std::unique_ptr<QMimeData> last;
    bool refuse = false;
    int writes = 0;
};
