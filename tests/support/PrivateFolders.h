#pragma once

#include <QByteArray>

// Points this process's home, XDG folders, temporary folder and session bus at a new private
// folder, so that a test never reads or writes the user's own settings, lists, hand-over files or
// wallet, and tests running side by side never share a file. Build one at the top of main(),
// before the application object and before anything asks for a path; the folder goes with it.
class PrivateFolders {
public:
    PrivateFolders();
    ~PrivateFolders();
    PrivateFolders(const PrivateFolders &) = delete;
    PrivateFolders &operator=(const PrivateFolders &) = delete;

    // The folder that holds all others; empty when none could be made (the process then stops).
    const QByteArray &root() const { return m_root; }

private:
    QByteArray m_root;
};
