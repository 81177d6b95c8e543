// The stock the business server keeps from the movements: an article's quantities in a depot
// (`ArticleDepot`), in a vehicle (`VehicleStock`), over all its depots (`Article.Available`,
// `Article.Reserved`) and over its vehicles (`Article.AvailableInVehicle`). The page never
// writes them: they follow every movement saved or deleted (by a sheet, a list or a
// reception), and the page reads them back with the records.
#pragma once

#include <vector>

#include "store/entity_store.hpp"
#include "store/principal.hpp"

namespace vorlane::devserver {

// The stored movements or purchases a delete body ([id] or [{Id}]) of `entity` names, read
// before they go; none for another entity.
std::vector<Value> stockRecordsOfStored(EntityStore& store, const EntityInfo& entity, const Value& body, const Principal& who);

// After a request that created movements, or with the movements it deleted: each moves its
// article's stock where it happened, in by its quantity for an entry or a purchase, out for an
// exit; a reserved movement moves the reserved quantity instead, and a vehicle's only when it is
// not reserved. A movement without article, quantity or a type of known direction moves
// nothing. A saved movement's quantity, type and place are fixed, so its changes move nothing.
// The purchases written, and the supplier orders settled, bring their articles' in-order
// quantities up to date: what their purchases not yet settled still await, on no order or on an
// order not settled, overall and per depot. The rows written reach the sender as values the
// server gave.
void moveStockAfter(EntityStore& store, const Principal& who, ChangeLog& changes, const std::vector<Value>& deleted = {});

}  // namespace vorlane::devserver
