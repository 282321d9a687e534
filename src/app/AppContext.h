#pragma once

#include "catalogue/InputState.h"
#include "productinfo/ProductInfoFlags.h"
#include "shell/AdditionalSettings.h"
#include "shell/DealerEdition.h"

#include <QString>

#include <memory>

class Catalogue;
class CredentialStore;
class Options;
class StoredCredentials;
class ProductList;
class InterfaceLanguage;
class SettingsStore;
class WebClient;
class WindowActivation;
class WindowAttention;
struct PartsListState;

// Run-time state of the whole program, owned once by the main window. Each layer declares the
// flags it shares (InputState, ProductInfoFlags, PartsListState) and is handed those, never this
// whole struct. Windows show this state; they do not hold it.
struct AppContext : InputState, ProductInfoFlags {
    AppContext();
    ~AppContext();

    std::unique_ptr<SettingsStore> ApplicationINI;
    // Every option of the store, read once at start, edited by the settings dialog, written at
    // close; the logins in the desktop's secret service.
    std::unique_ptr<Options> options;
    std::unique_ptr<CredentialStore> keyring;
    std::unique_ptr<StoredCredentials> credentials;
    WebClient *webClient = nullptr; // owned by the main window (a QObject child)
    // The catalogue tables and the product rows, loaded at the first activation.
    std::shared_ptr<Catalogue> catalogue;
    std::shared_ptr<const ProductList> productList;
    InterfaceLanguage *Language = nullptr; // language table, state and texts; owned like webClient
    std::unique_ptr<PartsListState> PartsList; // the ten parts lists and their window state
    // Other programs' windows brought to the front (a reader that shows a document).
    std::unique_ptr<WindowActivation> windowActivation;
    // The taskbar hint after a clipboard hit: sent to the X server ourselves, so that it can be
    // taken back; on other desktops the toolkit's alert serves.
    std::unique_ptr<WindowAttention> windowAttention;

    QString ExeDir;         // program folder, trailing "/"
    QString FolderLocation; // data folder of the customer add-on files
    QString WindowsTempDir; // private temporary folder
    QString APP_Pfad;       // per-user application-data folder of the program
    QString UserAgentString;
    QString installationId;
    QString windowsLanguageAbbrev; // "ENU", "DEU", ...
    QString MyVersion;
    // A self-update put a new program in place: started once the main window has closed.
    QString restartProgram;

    bool FCreate = false;
    bool RoundUpPackagingUnits = false;
    bool CountryWithShop = true;
    bool Ulvex_Visible = false;
    qint32 ShortUserDomainInt = 0; // keys of customer files enciphered for one domain
    qint32 ShortUserIDINT = 0;     // ... or for one user
    int startLanguageBlock = 0;    // the language guess or the stored choice
    bool Is_DemoMode = false;
    bool ShowFastType = false;
    bool ProductRangeUSDefault = false; // the locale chose US English: the US range is the default
    bool Ignore_AddInfo[10] = {};       // 1..9 used
    QString AdditionalSearchDescription;
    QString AdditionalSettingsDescription;
    AdditionalSettings additionalSettings; // "AdditionalSettings.txt" as read at start
    DealerEdition dealer;                  // the build's dealer, none in the normal edition
};
