// The campaign's money as the squad screens spend and earn it. Every change first keeps
// the amount it started from in the money-before counter; a payment the money does not
// cover is refused, and earnings stop at the largest amount a signed 32-bit figure holds,
// so the money never wraps round, either way.
#pragma once
#include <cstdint>

#include "game/shell/VulmothApp.h"

namespace Vulmoth {

constexpr uint32_t kMoneyLimit = 0x7FFFFFFFu;

// The money as the screens reckon with it (never above the limit).
inline int64_t MoneyOf(const CampaignCounters& c) { return c.money > kMoneyLimit ? kMoneyLimit : c.money; }

// True when the money covers the price; then money-before takes the money and the price
// is paid.
inline bool PayMoney(CampaignCounters& c, uint64_t price) {
  if (static_cast<uint64_t>(MoneyOf(c)) < price) return false;
  c.moneyBeforeChange = c.money;
  c.money = static_cast<uint32_t>(MoneyOf(c) - static_cast<int64_t>(price));
  return true;
}

// Money-before takes the money, then the amount is added, up to the limit.
inline void EarnMoney(CampaignCounters& c, uint64_t amount) {
  c.moneyBeforeChange = c.money;
  const uint64_t sum = static_cast<uint64_t>(MoneyOf(c)) + amount;
  c.money = static_cast<uint32_t>(sum > kMoneyLimit ? kMoneyLimit : sum);
}

}  // namespace Vulmoth
