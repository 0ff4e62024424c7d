#pragma once
// The fixed part of the demo plant: companies, users and role, configuration, parameters,
// destinations, chambers and addresses, production lines, families, products and customers.
// The volume part (carcasses, quarters, orders) refers to these keys.

#include "hostdb/demo_database.h"

struct sqlite3;

namespace r14::hostdb::demo {

// Keys the volume generator relies on.
inline constexpr int kCompanyMain = 1;
inline constexpr int kCompanyBranch = 2;
inline constexpr int kDestinationCount = 6;       // ids 1..6; 4 and 6 without SIGLA, 5 inactive
inline constexpr int kAddressCount = 13;          // ids 1..13; 13 has no chamber
inline constexpr int kClientCount = 20;
// Products (SEQUENCIAL_PRODUTO) by the family path they exercise.
enum Product : int {
    HindSharedMaterial = 1,   // material linked to two families of group 1
    HindSerrote = 2,          // group 1
    PontaDeAgulha = 3,        // group 2
    ForeAcem = 4,             // group 3
    ForeSemPaleta = 5,        // group 3, inactive family
    WholeCarcass = 6,         // family of group 0
    Offal = 7,                // family without a group
    NoFamily = 8,             // material in no family
};

void insertMasterData(sqlite3* db, const DemoOptions& options);

} // namespace r14::hostdb::demo
