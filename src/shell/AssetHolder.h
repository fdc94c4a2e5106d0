#pragma once
// Base of the asset holders: a component the scene fills, which hands its records out through
// statics once it has been created (the last one created wins). Nothing reads them when no
// holder exists; the statics then answer empty records.
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessReset.h"

namespace shell {

template <class Self>
class AssetHolder : public engine::Component {
 public:
  void Awake() override {
    static const engine::ResetsWithProcess reset{_instance, std::string("AssetHolder<") + typeid(Self).name() + ">"};
    _instance = this->template handleAs<Self>();
  }

 protected:
  static const Self* Current() { return _instance.get(); }
  // The record of the current holder, or an empty one.
  template <class Record>
  static const Record& From(Record Self::*member) {
    static const Record empty{};
    const Self* self = Current();
    return self ? self->*member : empty;
  }

 private:
  static inline engine::Handle<Self> _instance;
};

}  // namespace shell
