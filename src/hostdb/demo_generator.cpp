#include "hostdb/demo_database.h"

#include "hostdb/demo_master_data.h"
#include "hostdb/demo_random.h"
#include "hostdb/host_schema.h"
#include "hostdb/sqlite_util.h"

#include "platform/files/file_error.h"
#include "platform/files/replacing_file.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QTime>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace r14::hostdb {

namespace {

using namespace demo;

// Slaughter runs over nine days from 25 November; loading follows one or two days later, so
// loading dates cross the month boundary.
const QDate kFirstSlaughterDay(2026, 11, 25);
constexpr int kSlaughterDays = 9;
constexpr int kCarcassesPerLot = 40;

QString dayText(int day, int secondsOfDay = 0)
{
    return kFirstSlaughterDay.addDays(day).toString(QStringLiteral("yyyy-MM-dd ")) +
           QTime::fromMSecsSinceStartOfDay(secondsOfDay * 1000).toString(QStringLiteral("HH:mm:ss"));
}

QString digits(DemoRandom& rng, int count)
{
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i)
        text.append(QLatin1Char(char('0' + rng.below(10))));
    return text;
}

// Every prepared insert of the volume data.
struct Inserts
{
    explicit Inserts(sqlite3* db)
        : lot(db, R"(INSERT INTO "QORVA_PEC.LOTE_ABATE" (ID_LOTE_ABATE, CODIGO_EMPRESA, SEQUENCIA,)"
                  R"( DATA_ABATE, ID_DESTINO_ABATE) VALUES (?, ?, ?, ?, ?))"),
          dia(db, R"(INSERT INTO "QORVA_PEC.DIA" (ID_DIA, NUMERO_DIA) VALUES (?, ?))"),
          carcass(db, R"(INSERT INTO "QORVA_PEC.REGISTRO_ABATE" (ID_REGISTRO_ABATE, CODIGO_EMPRESA,)"
                      R"( ID_LOTE_ABATE, SEQUENCIA_ABATE, DATA_ABATE, ID_DIA, NUMERO_BRINCO,)"
                      R"( RESULTADO_CLASSIFICACAO, PROCEDENCIA_FINAL, PROCEDENCIA_FINAL_B,)"
                      R"( ID_ENDERECO_ALMOXARIFADO, ID_ENDERECO_ALMOXARIFADO_B))"
                      R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"),
          carcassDestination(db, R"(INSERT INTO "QORVA_PEC.REGISTRO_ABATE_DESTINO")"
                                 R"( (ID_REGISTRO_ABATE, LADO, ID_DESTINO_ABATE) VALUES (?, ?, ?))"),
          entry(db, R"(INSERT INTO "QORVA_PCP.LOTE_ENTRADA" (ID_LOTE_ENTRADA, NUMERO_CAIXA, PESO,)"
                    R"( CODIGO_SIF, PROCEDENCIA, ID_ITEM_PEDIDO_LOTE, ID_ITEM_RECEPCAO_PRODUTO))"
                    R"( VALUES (?, ?, ?, ?, ?, ?, ?))"),
          quarter(db, R"(INSERT INTO "QORVA_PCP.QUARTEIO" (ID_QUARTEIO, ID_REGISTRO_ABATE,)"
                      R"( ID_LOTE_ENTRADA, BANDA) VALUES (?, ?, ?, ?))"),
          packingList(db, R"(INSERT INTO "QORVA_VEN.ROMANEIO" (SEQUENCIAL_ROMANEIO, DATA) VALUES (?, ?))"),
          order(db, R"(INSERT INTO "QORVA_VEN.PEDIDO" (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA,)"
                    R"( CODIGO_CLIENTE, DATA_FATURAMENTO, SEQUENCIAL_ROMANEIO) VALUES (?, ?, ?, ?, ?, ?))"),
          invoice(db, R"(INSERT INTO "QORVA_VEN.NOTA_FISCAL" (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO,)"
                      R"( NUMERO_NOTA) VALUES (?, ?, ?))"),
          item(db, R"(INSERT INTO "QORVA_VEN.ITEM_PEDIDO" (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO,)"
                   R"( SEQUENCIAL_PRODUTO) VALUES (?, ?, ?))"),
          loaded(db, R"(INSERT INTO "QORVA_VEN.ITEM_PEDIDO_LOTE" (ID_ITEM_PEDIDO_LOTE,)"
                     R"( SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, PESO, DATA_MOVIMENTACAO))"
                     R"( VALUES (?, ?, ?, ?, ?))"),
          reception(db, R"(INSERT INTO "QORVA_VEN.RECEPCAO_PRODUTO" (ID_RECEPCAO_PRODUTO,)"
                        R"( DATA_RECEPCAO, ID_DESTINO_ABATE) VALUES (?, ?, ?))"),
          receivedItem(db, R"(INSERT INTO "QORVA_VEN.ITEM_RECEPCAO_PRODUTO" (ID_ITEM_RECEPCAO_PRODUTO,)"
                           R"( ID_RECEPCAO_PRODUTO, SIF) VALUES (?, ?, ?))")
    {
    }

    SqliteStatement lot, dia, carcass, carcassDestination, entry, quarter, packingList, order,
        invoice, item, loaded, reception, receivedItem;
};

std::optional<int> optionalId(bool present, int id)
{
    return present ? std::optional<int>(id) : std::nullopt;
}

class VolumeGenerator
{
public:
    VolumeGenerator(sqlite3* db, const DemoOptions& options)
        : m_ins(db), m_rng(options.seed), m_target(std::max(0, options.quarters)),
          m_plannedCarcasses(std::max(1, m_target * 51 / 200 + 1))
    {
    }

    void run()
    {
        for (int c = 0; m_shipped < m_target; ++c)
            addCarcass(c);
    }

private:
    struct LotState { int day = -1; int id = 0; int sequence = 0; int carcasses = 0; int slaughterSequence = 0; };
    struct OrderState { int day = -1; int id = 0; int capacity = 0; int pieces = 0; QHash<int, int> items; };

    static double kg(int tenths) { return tenths / 10.0; }

    LotState& dayState(int company, int day)
    {
        LotState& state = m_lots[company == kCompanyMain ? 0 : 1];
        if (state.day != day) {
            state.day = day;
            state.sequence = 0;
            state.carcasses = kCarcassesPerLot;
            state.slaughterSequence = 0;
        }
        return state;
    }

    int lotFor(LotState& state, int company)
    {
        if (state.carcasses >= kCarcassesPerLot) {
            state.id = ++m_lotId;
            state.carcasses = 0;
            ++state.sequence;
            // Every fifth lot has no destination of its own (the stock entry's decides then).
            const std::optional<int> destination =
                optionalId(m_lotId % 5 != 0, std::array{1, 2, 3, 4, 6}[m_lotId % 5]);
            m_ins.lot.exec(state.id, company, state.sequence, dayText(state.day), destination);
        }
        ++state.carcasses;
        return state.id;
    }

    void addCarcass(int c)
    {
        const int company = c % 10 == 9 ? kCompanyBranch : kCompanyMain;
        const bool received = c % 20 == 7;  // quarters bought from another plant
        const int day = std::min(kSlaughterDays - 1, c * kSlaughterDays / m_plannedCarcasses);
        const int carcassId = c + 1;

        LotState& today = dayState(company, day);
        // Received carcasses belong to no slaughter lot of ours.
        std::optional<int> lot;
        if (!received)
            lot = lotFor(today, company);
        const int sequence = ++today.slaughterSequence;

        std::optional<int> dia;
        std::optional<QString> earTag;
        const int idKind = m_rng.below(10);
        if (idKind < 7) {
            dia = ++m_diaId;
            m_ins.dia.exec(*dia, QStringLiteral("BR") + digits(m_rng, 13));
        } else if (idKind < 9) {
            earTag = QStringLiteral("105") + digits(m_rng, 12);
        }
        static const char* const kResults[] = {"01", "02", "03", "04"};
        std::optional<QString> result;
        if (m_rng.percent(95))
            result = QString::fromLatin1(kResults[m_rng.below(4)]);
        // Destination paths of the carcass: final of side A, final of side B only, or none
        // (then the lot's, then the stock entry's).
        std::optional<int> finalA, finalB;
        switch (c % 4) {
        case 0:
        case 1: finalA = 1 + m_rng.below(kDestinationCount); break;
        case 2: finalB = 1 + m_rng.below(kDestinationCount); break;
        default: break;
        }
        const std::optional<int> address = optionalId(c % 10 != 3, 1 + m_rng.below(kAddressCount));
        const std::optional<int> addressB = optionalId(c % 3 == 0, 1 + m_rng.below(kAddressCount));
        m_ins.carcass.exec(carcassId, company, lot, sequence, dayText(day), dia, earTag, result, finalA,
                           finalB, address, addressB);

        addCarcassDestinations(carcassId);
        const std::optional<int> receivedItemBase = received ? std::optional<int>(receptionFor(day)) : std::nullopt;
        for (int k = 0; k < 4 && m_shipped < m_target; ++k)
            addQuarter(c, carcassId, company, day, k, receivedItemBase);
    }

    void addCarcassDestinations(int carcassId)
    {
        int sideA = 0;  // bit mask of destinations 1..6
        for (int d = 0; d < kDestinationCount; ++d)
            if (m_rng.percent(40))
                sideA |= 1 << d;
        const int sideB = m_rng.percent(70) ? sideA : (sideA ^ (1 << m_rng.below(kDestinationCount)));
        for (int d = 0; d < kDestinationCount; ++d) {
            if (sideA & (1 << d))
                m_ins.carcassDestination.exec(carcassId, "A", d + 1);
            if (sideB & (1 << d))
                m_ins.carcassDestination.exec(carcassId, "B", d + 1);
        }
    }

    // One reception per slaughter day; every other one without a destination of its own.
    int receptionFor(int day)
    {
        if (m_receptionDay != day) {
            m_receptionDay = day;
            m_receptionId = ++m_receptionCounter;
            m_ins.reception.exec(m_receptionId, dayText(day, 7 * 3600),
                                 optionalId(m_receptionId % 2 == 1, 1 + m_receptionId % 3));
        }
        return m_receptionId;
    }

    int productFor(int quarterIndex, bool hind)
    {
        if (quarterIndex % 31 == 5)
            return WholeCarcass;
        if (quarterIndex % 37 == 11)
            return Offal;
        if (quarterIndex % 41 == 13)
            return NoFamily;
        const int r = m_rng.below(100);
        if (hind)
            return r < 50 ? HindSharedMaterial : r < 80 ? HindSerrote : PontaDeAgulha;
        return r < 80 ? ForeAcem : ForeSemPaleta;
    }

    void addQuarter(int c, int carcassId, int company, int day, int k, std::optional<int> reception)
    {
        const int qi = m_quarterIndex++;
        const int side = k < 2 ? 1 : 2;
        const bool hind = k % 2 == 0;
        const int product = productFor(qi, hind);
        const int entryWeight = product >= WholeCarcass ? m_rng.tenths(200, 600)
                                : hind                  ? m_rng.tenths(950, 1250)
                                                        : m_rng.tenths(800, 1050);
        const qint64 box = 1000000 + qi;
        const std::optional<int> originSif = optionalId(qi % 13 == 0, 9876);
        const int procedencia = 1 + m_rng.below(kDestinationCount);
        std::optional<int> receivedItem;
        if (reception) {
            receivedItem = ++m_receivedItemId;
            m_ins.receivedItem.exec(*receivedItem, *reception, (c / 20) % 2 == 0 ? 2468 : 89);
        }

        const int quarterEntry = ++m_entryId;
        const bool shipped = !m_rng.percent(2);
        std::optional<int> loadedId;
        // Usually the quarter's own entry is what gets loaded; some pieces are re-boxed into a
        // separate entry that shares the box number.
        const bool separateEntry = shipped && qi % 5 == 2;
        if (shipped) {
            loadedId = addLoadedPiece(c, company, day, product, entryWeight);
            if (separateEntry) {
                m_ins.entry.exec(++m_entryId, box, kg(entryWeight - m_rng.tenths(1, 5)), originSif, procedencia,
                                 loadedId, nullptr);
            }
        }
        m_ins.entry.exec(quarterEntry, box, kg(entryWeight), originSif, procedencia,
                         separateEntry ? std::nullopt : loadedId, receivedItem);
        m_ins.quarter.exec(++m_quarterId, carcassId, quarterEntry, side);
    }

    int addLoadedPiece(int c, int company, int slaughterDay, int product, int entryWeight)
    {
        const int loadDay = slaughterDay + 1 + c % 2;
        OrderState& order = orderFor(company, loadDay);
        int& item = order.items[product];
        if (item == 0) {
            item = ++m_itemId;
            m_ins.item.exec(item, order.id, product);
        }
        ++order.pieces;
        ++m_shipped;
        const int loadedId = m_shipped;
        const int seconds = 6 * 3600 + m_rng.below(14 * 3600);
        m_ins.loaded.exec(loadedId, item, product, kg(entryWeight - m_rng.tenths(2, 15)), dayText(loadDay, seconds));
        return loadedId;
    }

    OrderState& orderFor(int company, int day)
    {
        // One open order per company and loading day, replaced when it is full.
        OrderState& order = m_orders[company * 100 + day];
        if (order.id != 0 && order.pieces < order.capacity)
            return order;
        order = OrderState{};
        order.day = day;
        order.id = ++m_orderId;
        order.capacity = 30 + m_rng.below(50);
        // Every fourth order has no packing list; the others share one per company and day.
        std::optional<int> packingList;
        if (order.id % 4 != 3) {
            const int key = company * 100 + day;
            int& id = m_packingLists[key];
            if (id == 0) {
                id = ++m_packingListId;
                m_ins.packingList.exec(id, dayText(day));
            }
            packingList = id;
        }
        m_ins.order.exec(order.id, QStringLiteral("2026/%1").arg(order.id, 6, 10, QLatin1Char('0')), company,
                         1001 + m_rng.below(kClientCount), dayText(day), packingList);
        // Zero, one or two invoices; the higher number is stored first so that only sorting
        // gives the ascending list.
        const int invoices = order.id % 3;
        for (int i = invoices; i > 0; --i)
            m_ins.invoice.exec(++m_invoiceId, order.id, 100000 + order.id * 2 + i);
        return order;
    }

    Inserts m_ins;
    DemoRandom m_rng;
    const int m_target;
    const int m_plannedCarcasses;
    int m_shipped = 0;
    int m_quarterIndex = 0;
    std::array<LotState, 2> m_lots{};
    QHash<int, OrderState> m_orders;
    QHash<int, int> m_packingLists;
    int m_lotId = 0, m_diaId = 0, m_entryId = 0, m_quarterId = 0, m_itemId = 0, m_orderId = 0;
    int m_invoiceId = 0, m_packingListId = 0, m_receptionCounter = 0, m_receptionId = 0;
    int m_receptionDay = -1, m_receivedItemId = 0;
};

// ANALYZE, then two of its figures set by hand (SQLite's own way of pinning plans), both of
// which misled the planner on the received-quarters branch of the report's rows and legend:
// - the stock entries per receipt item: ANALYZE counts the entries without one as a single
//   key (24 on the demo, where a receipt item has one entry); here only entries with one count;
// - the receipt items' own figures: with them, scanning every stock entry looked cheaper than
//   starting from the line's receptions; without them the planner starts there.
// That branch then takes half its time, the legend a fifth less, at 100,000 quarters; the
// other branches keep their plans.
void analyze(sqlite3* db)
{
    execSql(db, R"(ANALYZE;
        UPDATE sqlite_stat1 SET stat = (
            SELECT COUNT(*) || ' ' || CASE COUNT(DISTINCT ID_ITEM_RECEPCAO_PRODUTO) WHEN 0 THEN 1
                ELSE (COUNT(ID_ITEM_RECEPCAO_PRODUTO) + COUNT(DISTINCT ID_ITEM_RECEPCAO_PRODUTO) - 1)
                     / COUNT(DISTINCT ID_ITEM_RECEPCAO_PRODUTO) END
            FROM "QORVA_PCP.LOTE_ENTRADA")
         WHERE idx = 'IX_LOTE_ENTRADA_RECEPCAO';
        DELETE FROM sqlite_stat1 WHERE tbl = 'QORVA_VEN.ITEM_RECEPCAO_PRODUTO')");
}

// A write of SQLite that the file system refused (a full disk, a file-size limit, an I/O
// error) is the file's failure, not the database's: with the system's reason when SQLite has
// it, else SQLite's (a write that fell short gives it none).
void throwIfFileFailed(const HostDbError& error, const QString& path)
{
    const int code = error.sqliteCode() & 0xff; // the primary code of an extended one
    if (code != SQLITE_FULL && code != SQLITE_IOERR)
        return;
    if (error.systemErrno() != 0)
        throw r14::files::FileError::ofErrno(path, error.systemErrno());
    throw r14::files::FileError::cannotWrite(path, QString::fromUtf8(sqlite3_errstr(code)));
}

} // namespace

void generateDemoData(sqlite3* db, const DemoOptions& options)
{
    if (options.configWeight != 'P' && options.configWeight != 'S')
        throw HostDbError(QStringLiteral("The weight configuration must be P or S"));
    SqliteTransaction transaction(db);
    insertMasterData(db, options);
    VolumeGenerator(db, options).run();
    transaction.commit();
}

DemoSummary createDemoDatabase(const QString& path, const DemoOptions& options)
{
    if (options.quarters < 0)
        throw HostDbError(QStringLiteral("The number of quarters cannot be negative"));
    if (QFileInfo::exists(path) && !options.overwrite)
        throw HostDbError(QStringLiteral("'%1' already exists").arg(path));
    // Built beside the target and put in its place only when complete: a failure (a full
    // disk) keeps the database that was there.
    r14::files::ReplacingFile file(path);
    DemoSummary summary;
    {
        SqliteDatabase db(file.temporaryPath(), SqliteDatabase::Mode::Create);
        try {
            // A fresh file that is deleted on failure needs no rollback journal.
            execSql(db.handle(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
            createHostSchema(db.handle());
            generateDemoData(db.handle(), options);
            analyze(db.handle());
            summary = summarizeHostDatabase(db.handle());
        } catch (const HostDbError& e) {
            throwIfFileFailed(e, path);
            throw;
        }
    }
    file.commit();
    summary.path = path;
    summary.options = options;
    return summary;
}

} // namespace r14::hostdb
