#pragma once
// What a filter code stands for: the caption the report window writes beside its field on
// leaving it, and the page header prints. Code 0 means "all" ("<Todas>", "<Todos>") or, for the
// packing list, "<Nenhum>". The window calls these from its exit handlers; a run without a
// window fills its filter with describeCodes().

#include "reports/shipping_quarters/shipping_quarters_filter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace r14::shipping {

// The messages of a code that matches nothing, exactly as the user reads them. Inline, so that
// they are built before any constant of a file that includes this header.
inline const QString kFamilyNotFound =
    QStringLiteral("Família de Rendimento não encontrada no Sistema!");
inline const QString kQualificationNotFound = QStringLiteral("Habilitação não encontrada!");
inline const QString kOrderNotFound = QStringLiteral("Pedido não encontrado!");

inline const QString kTodas = QStringLiteral("<Todas>");
inline const QString kTodos = QStringLiteral("<Todos>");
inline const QString kNenhum = QStringLiteral("<Nenhum>");

// The caption of a family code, a qualification (destination) or an order; nullopt when no
// row has the code. Database errors arrive as db::DbError.
std::optional<QString> captionFamilia(double code);
std::optional<QString> captionHabilitacao(double code);
std::optional<QString> captionPedido(double code);
// The date of the packing list typed as `text`, as the database shows it; empty when there is
// no such packing list (the window says nothing then). "<Nenhum>" for 0.
QString captionRomaneio(double value, const QString& text);

// Fills the texts and captions of `filter` from its codes, as leaving each field in turn would;
// returns the message of every code that matches nothing (its caption stays that of code 0).
QStringList describeCodes(ShippingQuartersFilter& filter);

} // namespace r14::shipping
