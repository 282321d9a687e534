#pragma once

#include "catalogue/InputState.h"
#include "productinfo/ProductInfoFlags.h"

#include <QString>

#include <memory>

class Catalogue;
class ProductList;
class InterfaceLanguage;
class SettingsStore;
class WebClient;
struct PartsListState;

// Run-time state of the whole program, owned once by the main window. Each layer declares the
// flags it shares (InputState, ProductInfoFlags, PartsListState) and is handed those, never this
// whole struct. Windows show this state; they do not hold it.
struct AppContext : InputState, ProductInfoFlags {
    AppContext();
    ~AppContext();

    std::unique_ptr<SettingsStore> ApplicationINI;
    WebClient *webClient = nullptr; // owned by the main window (a QObject child)
    // The catalogue tables and the product rows, loaded at the first activation.
    std::shared_ptr<Catalogue> catalogue;
    std::shared_ptr<ProductList> productList;
    InterfaceLanguage *Language = nullptr; // language table, state and texts; owned like webClient
    std::unique_ptr<PartsListState> PartsList; // the ten parts lists and their hooks

    QString ExeDir;         // program folder, trailing "/"
    QString FolderLocation; // data folder of the customer add-on files
    QString WindowsTempDir; // private temporary folder
    QString APP_Pfad;       // per-user application-data folder of the program
    QString UserAgentString;
    QString installationId;
    QString windowsLanguageAbbrev; // "ENU", "DEU", ...
    QString MyVersion;

    bool FCreate = false;
    bool RoundUpPackagingUnits = false;
    bool CountryWithShop = true;
    bool Ulvex_Visible = false;
    bool Is_DemoMode = false;
    bool ShowFastType = false;
    bool ProductRangeUSDefault = false; // the locale chose US English: the US range is the default
    bool Ignore_AddInfo[10] = {};       // 1..9 used
    QString AdditionalSearchDescription;
    QString AdditionalSettingsDescription;
};
