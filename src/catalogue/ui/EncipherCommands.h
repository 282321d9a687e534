#pragma once

#include "catalogue/AddOnWriter.h"

#include <QObject>

#include <optional>

class QAction;
class QMenu;
class QWidget;
class UserPrompts;

// The three commands of PopupMenuEncrypt: a chosen add-on text file enciphered for one user, one
// user domain, or with the program's fixed key.
class EncipherCommands : public QObject {
    Q_OBJECT
public:
    // dealerKey: the dealer edition's key for information lines of the fixed-key command.
    // prompts: the typed number, the chosen file and the messages.
    EncipherCommands(QWidget &window, UserPrompts &prompts,
                     std::optional<qint32> dealerKey = std::nullopt);

    QMenu *PopupMenuEncrypt = nullptr;
    QAction *MenuItemEncode = nullptr; // the user-number command
    QAction *MenuEncodeTXT = nullptr;  // the fixed-key command, named after the dealer
    // The dealer edition is known at the first activation.
    void setDealerKey(std::optional<qint32> key) { m_dealerKey = key; }
    void MenuItemEncodeClick();
    void EncryptTXTforUserDomainClick();
    void MenuEncodeTXTClick();

private:
    void run(AddOn::CipherMarker marker, const QString &caption, const QString &prompt);
    UserPrompts &m_prompts;
    std::optional<qint32> m_dealerKey;
};
