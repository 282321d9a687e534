#pragma once

#include "FeatureRequests.h"

#include <QString>
#include <QUrl>

#include <array>
#include <utility>

class CatalogueService;

// Five places of (feature name, value) in the order the service names them.
using TopFeaturePlaces = std::array<std::pair<QString, QString>, 5>;

namespace TopFeatures {
// Reads the answer of the top-features request. A place whose value is empty takes the next
// place's pair, in one pass from the first place on, so a single gap moves the later ones up.
TopFeaturePlaces parse(const QString &xml);
// The pairs that are shown: those with a value.
FeatureList shown(const TopFeaturePlaces &places);
} // namespace TopFeatures

// The catalogue web service's top features of a part, asked asynchronously. Only a 200 answer
// counts; any failure gives five empty places.
class CatalogueTopFeatures : public TopFeatureSource {
public:
    explicit CatalogueTopFeatures(CatalogueService &service) : m_service(service) {}

    // The request is abandoned (its connection closed, done given five empty places) when owner
    // goes; without an owner it runs to its answer or its time-out.
    void LoadFeatureValue(const QString &partNo, std::function<void(const TopFeaturePlaces &)> done,
                          QObject *owner = nullptr);
    void requestTopFeatures(const QString &partNo,
                            std::function<void(const FeatureList &)> done) override;
    // Where the part's top features are asked: another interface language asks elsewhere.
    QUrl addressOf(const QString &partNo) const;

private:
    CatalogueService &m_service;
};
