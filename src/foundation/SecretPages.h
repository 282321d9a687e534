#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// Pages that carry a secret for a browser to post (a shop password), written into the private
// temporary folder. They go as soon as the browser has had time to read them, and at the latest
// with the object that keeps them, so the password does not outlive the program on the disk.
// Copies of the program share the folder: each page is locked by the copy that wrote it for as
// long as it keeps the page, so that a start can tell a page still in use from one that a crash
// left behind, whatever its age.
class SecretPages {
public:
    SecretPages() = default;
    ~SecretPages() { removeAll(); }
    SecretPages(const SecretPages &) = delete;
    SecretPages &operator=(const SecretPages &) = delete;

    // Writes data to a new page ("~held-…" + suffix, mode 0600) and keeps it; the page's path, or
    // empty when it could not be written.
    QString write(const QByteArray &data, const QString &suffix);
    // Removes a page this object keeps; any other path is left alone.
    void remove(const QString &path);
    void removeAll();

    // Removes the pages of the private folder that no running copy of the program keeps (their
    // writer crashed or was killed); returns how many went.
    static int RemoveAbandoned();

private:
    std::map<QString, int> m_pages; // path -> the open, locked descriptor
};
