#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace SelfUpdate {
struct Policy;
}

typedef struct evp_pkey_st EVP_PKEY;

// A release key made for this run, so that the program's own key is never needed: signs
// manifests in the form the self-update reads (Base64 signature line, then the payload).
class TestKey {
public:
    TestKey();
    ~TestKey();
    TestKey(const TestKey &) = delete;
    TestKey &operator=(const TestKey &) = delete;
    QByteArray publicKey() const;
    QByteArray sign(const QByteArray &payload) const;

private:
    EVP_PKEY *m_key = nullptr;
};

// A manifest for `file` at `url`: this product and platform, version 2021.08.
QJsonObject manifestJson(const QString &url, const QByteArray &file);
QByteArray json(const QJsonObject &o);

// Version 2021.07 running; https from "updates.example" and "127.0.0.1" accepted.
SelfUpdate::Policy testPolicy();
// A throw-away copy of the program to be replaced, "orvanta-pro" in dir, mode 0700.
QString throwAwayProgram(const QString &dir, const QByteArray &content);
