/*
 * Serves constant tables that tie the SQL results to the in-memory datasets. ShippingQuartersData
 * declares its report and legend datasets from the two column tables, and declares the same types
 * again on the temporary dataset for rows from the second session. After loading, it looks up each
 * sort name in the report dataset, so a name in the order list must also be a report column.
 */
#include "reports/shipping_quarters/shipping_quarters_columns.h"

namespace r14::shipping {

using db::FieldType;
using namespace Qt::StringLiterals;

namespace {

constexpr ShippingQuartersColumn kReport[] = {
    {"NUMERO_PEDIDO"_L1, FieldType::String},
    {"SEQUENCIAL_PEDIDO"_L1, FieldType::Float},
    {"NOTA_SAIDA"_L1, FieldType::String},
    {"GRUPO"_L1, FieldType::String},
    {"DATA_SAIDA"_L1, FieldType::DateTime},
    {"CODIGO_CLIENTE"_L1, FieldType::Float},
    {"CLIENTE"_L1, FieldType::String},
    {"CAMARA"_L1, FieldType::Float},
    {"DESCRICAO_CAMARA"_L1, FieldType::String},
    {"CODIGO_CAMARA"_L1, FieldType::Float},
    {"CODIGO_PRODUTO"_L1, FieldType::String},
    {"DESCRICAO_PRODUTO"_L1, FieldType::String},
    {"LOTE"_L1, FieldType::Integer},
    {"SEQUENCIA_ABATE"_L1, FieldType::Float},
    {"BANDA"_L1, FieldType::String},
    {"NUMERO_DIA"_L1, FieldType::String},
    {"CLASSE"_L1, FieldType::String},
    {"PESO"_L1, FieldType::Float},
    {"ID_LOTE_ENTRADA"_L1, FieldType::Float},
    {"HABILITACAO"_L1, FieldType::String},
    {"ID_LINHA_PRODUCAO"_L1, FieldType::Float},
    {"USUARIO"_L1, FieldType::String},
    {"SIF"_L1, FieldType::String},
    {"LINHA_PRODUCAO"_L1, FieldType::String},
    {"TOTAL_ABATIDO"_L1, FieldType::Float},
    {"P_DATA_ABATE"_L1, FieldType::DateTime},
    {"RASTREABILIDADE"_L1, FieldType::String},
    {"RESULTADO_CLASSIFICACAO"_L1, FieldType::String},
    {"CODIGO_SIF"_L1, FieldType::String},
    {"STATUS"_L1, FieldType::String},
    {"HORARIO_EXPEDICAO"_L1, FieldType::String},
    {"ORDEM"_L1, FieldType::Float},
};

// The first key decides and a later one only breaks ties: two rows with equal GRUPO and DATA_SAIDA
// are ordered by NUMERO_PEDIDO, and LOTE counts only when the six keys before it match.
constexpr QLatin1StringView kReportOrder[] = {
    "GRUPO"_L1, "DATA_SAIDA"_L1, "NUMERO_PEDIDO"_L1, "NOTA_SAIDA"_L1, "CODIGO_CAMARA"_L1,
    "CODIGO_PRODUTO"_L1, "LOTE"_L1, "ORDEM"_L1, "BANDA"_L1,
};

// Counts are declared Integer and weights Float, so fractions of a weight survive.
constexpr ShippingQuartersColumn kLegend[] = {
    {"QUANTIDADE_TRASEIRO"_L1, FieldType::Integer},
    {"QUANTIDADE_DIANTEIRO"_L1, FieldType::Integer},
    {"QUANTIDADE_PA"_L1, FieldType::Integer},
    {"PESO_TRASEIRO"_L1, FieldType::Float},
    {"PESO_DIANTEIRO"_L1, FieldType::Float},
    {"PESO_PA"_L1, FieldType::Float},
    {"QUANTIDADE_CLASSIFICACAO"_L1, FieldType::Integer},
    {"PESO_CLASSIFICACAO"_L1, FieldType::Float},
    {"CLASSIFICACAO_RASTREABILIDADE"_L1, FieldType::String},
    {"DESCRICAO_DESTINO"_L1, FieldType::String},
    {"RESULTADO_CLASSIFICACAO"_L1, FieldType::String},
};

} // namespace

std::span<const ShippingQuartersColumn> reportColumns()
{
    // The span points into an array with static lifetime, so callers may keep it without copying.
    return kReport;
}

std::span<const QLatin1StringView> reportOrder()
{
    return kReportOrder;
}

std::span<const ShippingQuartersColumn> legendColumns()
{
    return kLegend;
}

} // namespace r14::shipping
