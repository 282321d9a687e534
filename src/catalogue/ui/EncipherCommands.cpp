/*
 * Builds a popup menu of three encipher commands, owned by the window, and turns each choice into
 * an encipher request for a text file. The two numbered commands ask for a key number through the
 * prompts and use it as both keys. The fixed-key command takes the fixed base key, plus the dealer
 * key when there is one. Each path then asks for the file, writes it with AddOn::encipherFile and
 * reports any failure as a warning.
 */
#include "EncipherCommands.h"

#include "foundation/TextCipher.h"
#include "foundation/ui/UserPrompts.h"

#include <QAction>
#include <QDir>
#include <QMenu>

EncipherCommands::EncipherCommands(QWidget &window, UserPrompts &prompts,
                                   std::optional<qint32> dealerKey)
    : QObject(&window), m_prompts(prompts), m_dealerKey(dealerKey)
{
    setObjectName(QStringLiteral("EncipherCommands"));
    // The menu is parented to the window, so it goes with it.
    PopupMenuEncrypt = new QMenu(&window);
    PopupMenuEncrypt->setObjectName(QStringLiteral("PopupMenuEncrypt"));
    // Adds one named entry wired to a member slot and returns its action. Only two of the three
    // actions are kept in members.
    auto add = [this](const QString &name, const QString &text, void (EncipherCommands::*slot)()) {
        QAction *a = PopupMenuEncrypt->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    MenuItemEncode =
        add(QStringLiteral("MenuItemEncode"), QStringLiteral("Encrypt TXT for single User ID"),
            &EncipherCommands::MenuItemEncodeClick);
    add(QStringLiteral("EncryptTXTforUserDomain"), QStringLiteral("Encrypt TXT for User Domain D-"),
        &EncipherCommands::EncryptTXTforUserDomainClick);
    MenuEncodeTXT = add(QStringLiteral("MenuEncodeTXT"), QStringLiteral("Encrypt TXT"),
                        &EncipherCommands::MenuEncodeTXTClick);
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
        // Without a dealer key, the info key falls back to the fixed base key as well, so both
        // keys match.
        request.infoKey = m_dealerKey.value_or(TextCipher::fixedKeyBase);
    } else {
        const auto typed = m_prompts.text(caption, prompt, {});
        // Cancelling the prompt stops here without a message.
        if (!typed)
            return;
        const auto number = AddOn::parseKeyNumber(*typed);
        if (!number) {
            m_prompts.warning(QStringLiteral("Information"),
                              QStringLiteral("\"%1\" is not a number from 0 to 9999.").arg(*typed));
            return;
        }
        // The one typed number serves as both the base key and the info key.
        request.baseKey = request.infoKey = *number;
    }
    // Both numbered commands title the file dialog with the user command's caption, as it reads
    // in the menu; the fixed-key command gives it no title.
    const QString title =
        marker == AddOn::CipherMarker::FCryptedX ? QString() : MenuItemEncode->text();
    const QString path =
        m_prompts.openFile(title, QDir::currentPath(), QStringLiteral("TXT files (*.txt)"));
    // An empty path ends the command with no file written and no message.
    if (path.isEmpty())
        return;
    const AddOn::WriteResult result = AddOn::encipherFile(path, request);
    // Success is silent; only a failure shows its error text.
    if (!result.ok)
        m_prompts.warning(QStringLiteral("Information"), result.error);
}
