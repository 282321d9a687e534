/*
 * Reads the service's top-features XML into five (name, value) places, and fetches that XML for a
 * part asynchronously. requestTopFeatures goes through LoadFeatureValue, whose callback either
 * parses the answer body or reports five empty places; shown then keeps only the places that carry
 * a value.
 */
#include "TopFeatures.h"

#include "catalogue/CatalogueService.h"
#include "foundation/XmlAnswer.h"

TopFeaturePlaces TopFeatures::parse(const QString &xml)
{
    TopFeaturePlaces places;
    const XmlAnswer answer(xml);
    for (std::size_t k = 0; k < places.size(); ++k) {
        // The service numbers the places from 1, so place k = 0 reads f[@no="1"].
        const QString f = QStringLiteral("topFeatures/p/n/f[@no=\"%1\"]/").arg(k + 1);
        places[k] = {answer.value(f + u'n'), answer.value(f + u'v')};
    }
    // Example with values (a, "", c, d, e): at k = 1 place 1 takes c's pair and place 2's value is
    // cleared, and the same happens at k = 2 and 3, giving (a, c, d, e) followed by e's name with
    // an empty value, which shown drops.
    for (std::size_t k = 0; k + 1 < places.size(); ++k) {
        if (places[k].second.isEmpty()) {
            places[k] = places[k + 1];
            places[k + 1].second.clear();
        }
    }
    return places;
}

FeatureList TopFeatures::shown(const TopFeaturePlaces &places)
{
    FeatureList list;
    for (const auto &[name, value] : places)
        if (!value.isEmpty())
            list.append({name, value});
    return list;
}

void CatalogueTopFeatures::LoadFeatureValue(const QString &partNo,
                                            std::function<void(const TopFeaturePlaces &)> done,
                                            QObject *owner)
{
    // An empty part number answers at once, without a request.
    if (partNo.isEmpty()) {
        done({});
        return;
    }
    WebRequest request{"GET", addressOf(partNo), {}, {}};
    request.owner = owner;
    // A transport error or any status other than 200 gives five empty places instead of parsing
    // the body.
    m_service.client().sendAsync(request, [done = std::move(done)](const WebResponse &response) {
        if (!response.error.isEmpty() || response.status != 200) {
            done({});
            return;
        }
        done(TopFeatures::parse(QString::fromUtf8(response.body)));
    });
}

void CatalogueTopFeatures::requestTopFeatures(const QString &partNo,
                                              std::function<void(const FeatureList &)> done)
{
    LoadFeatureValue(partNo, [done = std::move(done)](const TopFeaturePlaces &places) {
        done(TopFeatures::shown(places));
    });
}

QUrl CatalogueTopFeatures::addressOf(const QString &partNo) const
{
    return m_service.topFeaturesUrl(partNo);
}
