#pragma once
// Templates of the cash-out flow: the cash-out popup with its four offers, the address entry,
// the congratulation and the balance popup.
class CashOutPrefabs {
 public:
  static void Register();
};
