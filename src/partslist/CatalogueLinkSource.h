#pragma once

#include "PartsListCopies.h"
#include "productinfo/ConfiguredDataSheets.h"
#include "productinfo/LinkBuilder.h"

class ProductList;
class ProductLookup;

// The link builders' view of a parts-list row: its codes, stroke and quantity. The caller adds
// what the catalogue knows (kind, type code, outdated).
LinkBuilder::Product linkProductOfRow(const PartsListRow &row);

// The links and picture ids of parts-list rows from the catalogue and the link builders, as the
// full copy and the exports ask for them.
class CatalogueLinkSource : public PartsListCopies::LinkSource {
public:
    CatalogueLinkSource(const ProductList &list, const ProductLookup &lookup, LanguageState lang,
                        LinkBuilder::Hosts hosts, LinkBuilder::BasketOptions basket,
                        ConfirmedConfigurations confirmed)
        : m_list(list), m_lookup(lookup), m_lang(std::move(lang)), m_hosts(std::move(hosts)),
          m_basket(std::move(basket)), m_confirmed(std::move(confirmed))
    {
    }

    QString iconLink(int iconLink, const PartsListRow &row,
                     const QString &langPiece) const override;
    QString pictureId(PartsListCopies::Picture kind, const QString &partNo) const override;

private:
    const ProductList &m_list;
    const ProductLookup &m_lookup;
    LanguageState m_lang;
    LinkBuilder::Hosts m_hosts;
    LinkBuilder::BasketOptions m_basket;
    ConfirmedConfigurations m_confirmed; // variants that link their configuration's data sheet
};
