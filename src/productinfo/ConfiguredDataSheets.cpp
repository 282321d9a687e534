/*
 * Decides which product variants need the catalogue service's confirmation and collects the
 * confirmed ones. toAsk filters a list down to distinct variants worth asking about, and the
 * constructor takes that list and reports its length as the total to the ParallelRequests base.
 * ask handles one index at a time: it queries IsNPC_and_Checked and records a confirmed variant in
 * m_confirmed, which confirmed() exposes.
 */
#include "ConfiguredDataSheets.h"

#include "CadParameters.h"
#include "catalogue/ProductLookup.h"

ConfigurationChecks::ConfigurationChecks(CatalogueService &service, const ProductLookup &lookup,
                                         std::vector<ProductVariant> variants, int parallel,
                                         QObject *parent)
    : ParallelRequests(parallel, parent), m_service(service), m_lookup(lookup),
      m_variants(std::move(variants))
{
    setTotal(int(m_variants.size()));
}

std::vector<ProductVariant> ConfigurationChecks::toAsk(const ProductLookup &lookup,
                                                       const std::vector<ProductVariant> &variants)
{
    std::vector<ProductVariant> out;
    ConfirmedConfigurations seen;
    for (const ProductVariant &v : variants) {
        // The explicit empty check is needed because ConfirmedConfigurations::contains is false
        // for an empty ID code 1, so without it every such variant would pass as new. Parts
        // missing from the PARTNO_NPC list are skipped too.
        if (v.second.isEmpty() || seen.contains(v.first, v.second) ||
            !lookup.contains(ProductLookup::List::PARTNO_NPC, v.first))
            continue;
        seen.add(v.first, v.second);
        out.push_back(v);
    }
    return out;
}

void ConfigurationChecks::ask(int index, Answered answered)
{
    const ProductVariant v = m_variants[std::size_t(index)];
    CadParameterQuery(m_service).IsNPC_and_Checked(m_lookup, v.first, v.second,
                                                   [this, v, answered](bool confirmed) {
                                                       // Recording the confirmation is handed to answered
                                                       // as a function rather than done here, so the base
                                                       // decides whether a late answer is still applied.
                                                       answered([this, &v, confirmed] {
                                                           if (confirmed)
                                                               m_confirmed.add(v.first, v.second);
                                                       });
                                                   });
}
