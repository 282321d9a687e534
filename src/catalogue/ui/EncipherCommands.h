#pragma once

#include "catalogue/AddOnWriter.h"

#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

// The three commands of PopupMenuEncrypt: a chosen add-on text file enciphered for one user, one
// user domain, or with the program's fixed key.
class EncipherCommands : public QObject {
    Q_OBJECT
public:
    // dealerKey: the dealer edition's key for information lines of the fixed-key command.
    EncipherCommands(QWidget &window, std::optional<qint32> dealerKey = std::nullopt);

    QMenu *PopupMenuEncrypt = nullptr;
    QAction *MenuEncodeTXT = nullptr; // the fixed-key command, named after the dealer
    // The dealer edition is known at the first activation.
    void setDealerKey(std::optional<qint32> key) { m_dealerKey = key; }
    void MenuItemEncodeClick();
    void EncryptTXTforUserDomainClick();
    void MenuEncodeTXTClick();

    // Replaceable for tests: the typed number (nullopt: cancelled), the chosen file (empty:
    // cancelled) and a message.
    std::function<std::optional<QString>(const QString &caption, const QString &text)> askNumber;
    std::function<QString(const QString &title)> askFile;
    std::function<void(const QString &text)> showMessage;

private:
    void run(AddOn::CipherMarker marker, const QString &caption, const QString &prompt);
    QWidget &m_window;
    std::optional<qint32> m_dealerKey;
};
