#pragma once

#include <QString>

#include <functional>
#include <optional>

class CatalogueService;
class ProductLookup;

enum class TConfigurationState { csUndefined = 0, csOK = 1, csNOTOK = 2 };

// What the CAD-parameter service says about one product variant.
struct CadAnswer {
    QString parameters;   // for the CAD part manager
    QString isConfigured; // not empty: a complete, valid configuration
    QString partNo;       // the part number of the variant
    QString id1, id2;     // the normalised ID codes
};

namespace CadParameters {
// The answer when all five nodes are there; nothing otherwise. Lenient: a missing node reads
// as empty (only the parameters are wanted).
std::optional<CadAnswer> read(const QString &xml, bool lenient = false);
// The configure button's caption.
QString configureCaption(const QString &textConfigure, const QString &id1, const QString &id2,
                         bool id2Visible, const QString &typeCodeShown);

struct CheckMessage {
    bool partNoColumn = false; // captioned with the part-number column's heading, else the type's
    QString text;
};
// The box after a check, when the service named another product or other codes.
std::optional<CheckMessage> checkMessage(const QString &oldPartNo, const QString &oldId1,
                                         const QString &oldId2, const QString &newPartNo,
                                         const QString &newId1, const QString &newId2);
} // namespace CadParameters

// The request "Qarto3WebCadenasV2", asynchronously. done gets the answer, or nothing when no
// usable answer came.
class CadParameterQuery {
public:
    explicit CadParameterQuery(CatalogueService &service) : m_service(service) {}
    void ask(const QString &partNo, const QString &id1, const QString &id2, bool lenient,
             std::function<void(const std::optional<CadAnswer> &)> done);

    // IsNPC_and_Checked: the part has data sheets per configuration (PARTNO_NPC), ID code 1 is
    // given and the service confirms that configuration. Without a code or off the list nothing
    // is asked and done gets false at once.
    void IsNPC_and_Checked(const ProductLookup &lookup, const QString &partNo, const QString &id1,
                           std::function<void(bool)> done);

private:
    CatalogueService &m_service;
};
