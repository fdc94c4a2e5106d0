/*
 * Holds one JSON text as a raw string that the protocol and facade tests feed to the engine as the
 * answer to its rule request. Those tests check the version v7, the item g0 of 500 and the
 * interval of 1, so a change to a value here changes what they must expect.
 */
#pragma once
// A complete rule document of the kind the rule server sends, for the engine's tests.
#include <string>

inline const char* const FULL_DOCUMENT = R"({
  "state": {"code": 0},
  "data": {
    "globalConfig": {"config_version": "v7"},
    "totalConfigs": [{
      "currency": "PayPal",
      "item_config": [
        {"name": "g0", "value": "500", "item_conditions": [
          {"name": "ad_times", "param": 10, "text_id": "t_ad", "op": "moreThan"}]},
        {"name": "g1", "value": "1000", "item_conditions": []},
        {"name": "g2", "value": "2000", "item_conditions": [
          {"name": "ad_times", "param": 30, "text_id": "t_ad", "op": "moreThan"},
          {"name": "active_day", "param": 3, "text_id": "t_day", "op": "moreThan"}]}
      ],
      "pop_rule": [
        {"name": "global_date_limit", "style": "direct", "pick_condition": "ad", "param": "2000"},
        {"name": "event_with_interval", "style": "levitate", "pick_condition": "double", "param": "1",
         "event": "Make8PP", "coin_rule_name": "rand_coin", "coin_num": "0"},
        {"name": "event_with_rate", "style": "flying", "pick_condition": "direct", "param": "100",
         "event": "PassPP", "coin_rule_name": "fixed_coin", "coin_num": "30"}
      ],
      "cash_rule": {"name": "cost_total", "params": ["0,0.1,0.5", "5,0.05,0.2", "20,0.01,0.05"]},
      "text_map": {
        "t_ad": {"en": "Watch {0} videos", "zh": "\u89c2\u770b\u89c6\u9891"},
        "t_day": {"zh": "\u767b\u5f55\u5929\u6570"}
      }
    }]
  }
})";
