#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QWidget>

// Splash screen: no border, on top, centred, white, the picture and two right-aligned labels.
class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget *parent = nullptr);
    QLabel *LabelVersion = nullptr;
    QLabel *LabelTest = nullptr;
};

// The settings dialog. It also carries the program's version texts.
class TSettings : public QDialog {
    Q_OBJECT
public:
    explicit TSettings(QWidget *parent = nullptr);
    QString MyVersion;
    QString NewVersion = QStringLiteral("-1");
    QString Latest_Version_String;
    QLabel *LabelWindowsLanguageID = nullptr;
    QLabel *LabelUserID = nullptr;
    QComboBox *LanguageCB_Settings = nullptr; // the block to start in when OverwriteLanguage is set
    QCheckBox *OverwriteLanguage = nullptr;
    QCheckBox *CBHTTPS = nullptr;
};

class TNewVersiondialog : public QDialog {
    Q_OBJECT
public:
    explicit TNewVersiondialog(QWidget *parent = nullptr);
};
