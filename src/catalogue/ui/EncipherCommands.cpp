#include "EncipherCommands.h"

#include "foundation/TextCipher.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>

EncipherCommands::EncipherCommands(QWidget &window, std::optional<qint32> dealerKey)
    : QObject(&window), m_window(window), m_dealerKey(dealerKey)
{
    setObjectName(QStringLiteral("EncipherCommands"));
    PopupMenuEncrypt = new QMenu(&window);
    PopupMenuEncrypt->setObjectName(QStringLiteral("PopupMenuEncrypt"));
    auto add = [this](const QString &name, const QString &text, void (EncipherCommands::*slot)()) {
        QAction *a = PopupMenuEncrypt->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("MenuItemEncode"), QStringLiteral("Encrypt TXT for single User ID"),
        &EncipherCommands::MenuItemEncodeClick);
    add(QStringLiteral("EncryptTXTforUserDomain"), QStringLiteral("Encrypt TXT for User Domain D-"),
        &EncipherCommands::EncryptTXTforUserDomainClick);
    MenuEncodeTXT = add(QStringLiteral("MenuEncodeTXT"), QStringLiteral("Encrypt TXT"),
                        &EncipherCommands::MenuEncodeTXTClick);

    askNumber = [this](const QString &caption, const QString &text) -> std::optional<QString> {
        bool ok = false;
        const QString typed =
            QInputDialog::getText(&m_window, caption, text, QLineEdit::Normal, {}, &ok);
        return ok ? std::optional<QString>(typed) : std::nullopt;
    };
    askFile = [this](const QString &title) {
        return QFileDialog::getOpenFileName(&m_window, title, QDir::currentPath(),
                                            QStringLiteral("TXT files (*.txt)"));
    };
    showMessage = [this](const QString &text) {
        QMessageBox::warning(&m_window, QStringLiteral("Information"), text);
    };
}

void EncipherCommands::MenuItemEncodeClick()
{
    run(AddOn::CipherMarker::CryptedX, QStringLiteral("Encrypt TXT for single User ID"),
        QStringLiteral("Enter User ID as shown in Settings (4 digits):"));
}

void EncipherCommands::EncryptTXTforUserDomainClick()
{
    run(AddOn::CipherMarker::DCryptedX, QStringLiteral("Encrypt TXT for User Domain D-"),
        QStringLiteral("Enter User Domain ID as shown in Settings D-(only the 4 digits):"));
}

void EncipherCommands::MenuEncodeTXTClick()
{
    run(AddOn::CipherMarker::FCryptedX, {}, {});
}

void EncipherCommands::run(AddOn::CipherMarker marker, const QString &caption,
                           const QString &prompt)
{
    AddOn::EncipherRequest request;
    request.marker = marker;
    if (marker == AddOn::CipherMarker::FCryptedX) {
        request.baseKey = TextCipher::fixedKeyBase;
        request.infoKey = m_dealerKey.value_or(TextCipher::fixedKeyBase);
    } else {
        const auto typed = askNumber(caption, prompt);
        if (!typed)
            return;
        const auto number = AddOn::parseKeyNumber(*typed);
        if (!number) {
            showMessage(QStringLiteral("\"%1\" is not a number from 0 to 9999.").arg(*typed));
            return;
        }
        request.baseKey = request.infoKey = *number;
    }
    const QString path = askFile(caption);
    if (path.isEmpty())
        return;
    const AddOn::WriteResult result = AddOn::encipherFile(path, request);
    if (!result.ok)
        showMessage(result.error);
}
