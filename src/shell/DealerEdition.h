#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// What a dealer's build of the program carries: the dealer's name, links, cipher key and
// picture. The normal edition carries none (an empty name).
struct DealerEdition {
    QString name;         // caption of the dealer label and of the encipher command
    QString linkTemplate; // the dealer's web address; "%1" the part number, "%2" the stroke
    QString downloadPage; // where the dealer's customers get a new version
    QString secondLink;   // hint of the dealer picture
    quint16 key = 0;      // key of the information lines of the dealer's add-on files
    QImage picture;

    bool isDealer() const { return !name.isEmpty(); }

    // The build's strings, one "number=text" a line: 1000 name, 1001 web address, 1002 download
    // page, 1003 second link, 1004 key (a decimal number from 0 to 65535; anything else is 0).
    static DealerEdition parse(const QByteArray &strings);
    // The dealer resources compiled into this build (":/dealer/strings.txt" and
    // ":/dealer/DEALER.png"); the normal edition when there are none.
    static DealerEdition embedded();
};
