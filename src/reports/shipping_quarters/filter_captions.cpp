/*
 * Turns the numeric codes of a report filter into the captions shown for them. Each caption
 * function answers code 0 with a fixed text and sends any other code through one shared database
 * lookup. describeCodes() runs the four of them over a whole filter, writing texts and captions
 * into it, putting unmatched family, qualification and order codes back to 0 and collecting their
 * messages.
 */
#include "reports/shipping_quarters/filter_captions.h"

#include "session/shared_routines.h"

#include <cmath>

namespace r14::shipping {

namespace {

std::optional<QString> lookUp(const char* table, const char* column, const char* key,
                              const QVariant& value)
{
    const QVariant found = r14::session::BuscarValor(QString::fromLatin1(table),
                                                     QString::fromLatin1(column),
                                                     QString::fromLatin1(key), QString(), value);
    // A null value counts as no match, which callers must keep apart from a caption that is merely
    // empty.
    if (found.isNull())
        return std::nullopt;
    return found.toString();
}

// A numeric field's text in its "0" display format.
QString displayed(double value)
{
    // Halves round away from zero: 2.5 gives "3".
    return QString::number(std::llround(value));
}

} // namespace

std::optional<QString> captionFamilia(double code)
{
    if (code == 0)
        return kTodas;
    return lookUp("QORVA_PCP.FAMILIA", "DESCRICAO", "CODIGO_FAMILIA", code);
}

std::optional<QString> captionHabilitacao(double code)
{
    if (code == 0)
        return kTodas;
    return lookUp("QORVA_PEC.DESTINO_ABATE", "DESCRICAO", "ID_DESTINO_ABATE", code);
}

std::optional<QString> captionPedido(double code)
{
    if (code == 0)
        return kTodos;
    // The column read is also the key, so a found order's caption is its own number and the query
    // serves to check that it exists.
    return lookUp("QORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PEDIDO", code);
}

QString captionRomaneio(double value, const QString& text)
{
    if (value == 0)
        return kNenhum;
    // The key is the text, while the zero test uses the number, so both must describe the same
    // code.
    return lookUp("QORVA_VEN.Romaneio", "Data", "Sequencial_romaneio", text).value_or(QString());
}

QStringList describeCodes(ShippingQuartersFilter& filter)
{
    QStringList messages;
    filter.familyText = displayed(filter.family);
    if (const auto caption = captionFamilia(filter.family)) {
        filter.familyCaption = *caption;
    } else {
        messages << kFamilyNotFound;
        // The code goes back to 0 along with its text and caption, so the filter then selects what
        // its caption says.
        filter.family = 0;
        filter.familyText = displayed(0);
        filter.familyCaption = kTodas;
    }
    if (const auto caption = captionHabilitacao(filter.qualification)) {
        filter.qualificationCaption = *caption;
    } else {
        messages << kQualificationNotFound;
        filter.qualification = 0;
        filter.qualificationCaption = kTodas;
    }
    filter.packingListText = displayed(filter.packingList);
    // Needs packingListText filled just before, as that is the lookup key. An unmatched packing
    // list keeps its code and gets an empty caption, without a message.
    filter.packingListCaption = captionRomaneio(filter.packingList, filter.packingListText);
    filter.orderText = displayed(filter.order);
    if (const auto caption = captionPedido(filter.order)) {
        filter.orderCaption = *caption;
    } else {
        messages << kOrderNotFound;
        filter.order = 0;
        filter.orderText = displayed(0);
        filter.orderCaption = kTodos;
    }
    return messages;
}

} // namespace r14::shipping
