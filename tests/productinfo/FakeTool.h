#pragma once

#include "shell/SettingsStore.h"
#include "support/Patience.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// A fake outside tool at `path`: a shell script that runs `body` (shell lines that print what it
// records) and leaves their output in "<path>.record" once complete. Each start adds a line to
// "<path>.runs" first.
inline void writeFakeTool(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n"
            "r=\"$0.record\"\n"
            "echo run >> \"$0.runs\"\n"
            "{ printf 'args:%s\\n' \"$@\"\n" +
            body + "} > \"$r.part\"\nmv \"$r.part\" \"$r\"\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// What the fake tool recorded, waiting for it; empty when it did not run.
inline QByteArray fakeToolRecord(const QString &tool)
{
    const QString path = tool + QStringLiteral(".record");
    waitUntil([&] { return QFileInfo::exists(path); });
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How often the fake tool was started so far.
inline int fakeToolRuns(const QString &tool)
{
    QFile f(tool + QStringLiteral(".runs"));
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

// The professional edition of the circuit-diagram program as a fake tool at `path` that keeps a
// copy of the list it gets; before the main window is made, with the settings folder set.
inline void useFakeSchemlinProfessional(const QString &path)
{
    writeFakeTool(path, "  cat \"$1\"\n");
    SettingsStore(SettingsStore::defaultPath())
        .WriteString(QStringLiteral("Schemlin/ExePathP"), path);
}
