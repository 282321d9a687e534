#pragma once

#include "ParallelRequests.h"

#include <QSet>
#include <QString>

#include <utility>
#include <vector>

class CatalogueService;
class ProductLookup;

// The product variants (part number and ID code 1) whose configuration the catalogue service
// confirmed: their data sheet is the configuration's own rather than the part's.
class ConfirmedConfigurations {
public:
    void add(const QString &partNo, const QString &id1) { m_keys.insert(key(partNo, id1)); }
    bool contains(const QString &partNo, const QString &id1) const
    {
        return !id1.isEmpty() && m_keys.contains(key(partNo, id1));
    }
    int size() const { return int(m_keys.size()); }

private:
    static QString key(const QString &partNo, const QString &id1) { return partNo + u'\n' + id1; }
    QSet<QString> m_keys;
};

using ProductVariant = std::pair<QString, QString>; // part number, ID code 1

// Asks the catalogue service, before a list's data sheets are linked, which of its variants are
// complete configurations (IsNPC_and_Checked for each), a few at a time, without blocking the
// window. Can be cancelled; answers that come later are dropped.
class ConfigurationChecks : public ParallelRequests {
    Q_OBJECT
public:
    // variants: those that need the service's word, as toAsk() gives them.
    ConfigurationChecks(CatalogueService &service, const ProductLookup &lookup,
                        std::vector<ProductVariant> variants, int parallel = 4,
                        QObject *parent = nullptr);

    // The distinct variants among the given ones that need the service's word (parts with data
    // sheets per configuration and an ID code 1), each once, in their order.
    static std::vector<ProductVariant> toAsk(const ProductLookup &lookup,
                                             const std::vector<ProductVariant> &variants);

    const ConfirmedConfigurations &confirmed() const { return m_confirmed; }

protected:
    void ask(int index, Answered answered) override;

private:
    CatalogueService &m_service;
    const ProductLookup &m_lookup;
    std::vector<ProductVariant> m_variants;
    ConfirmedConfigurations m_confirmed;
};
