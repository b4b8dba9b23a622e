// What the autopilot saves up for: the revival of a dead chicken (it lays nothing until then),
// else the cheapest thing on offer that it can walk to: locks, chicken level and speed steps,
// and carrying capacity up to the size of the largest egg box (a bigger stack never fills from
// one box). Equal prices go in that order. A free offer the persona takes costs nothing.
// Depends on farm_view.h and autopilot_persona.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tw {

class FarmView;
struct Persona;

enum class PurchaseKind { Revival, Lock, Level, Speed, Capacity };

std::string_view toString(PurchaseKind kind);

struct Purchase {
  PurchaseKind kind = PurchaseKind::Capacity;
  int price = 0;
  std::size_t index = 0;  // into FarmView::locks (Lock) or FarmView::chickens (Revival, Level, Speed)
};

// `capacityOnOffer`: the capacity panel's buy button can be clicked.
std::optional<Purchase> nextPurchase(FarmView& view, const Persona& persona, bool capacityOnOffer);

// The largest egg box's slots, shown or hidden: the most a stack can usefully hold.
int usefulCapacity(const FarmView& view);

}  // namespace tw
